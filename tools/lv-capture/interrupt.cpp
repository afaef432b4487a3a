// The signal noted by a handler that does nothing else, so that the cleanup runs in the capture's own flow.
#include "tools/lv-capture/interrupt.h"

#include <signal.h>

#include "tools/common/stop_signals.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

volatile sig_atomic_t noted_signal = 0;

#if defined(__EMSCRIPTEN__)
// Under Node the launcher (lv-capture.js) takes the signals and notes the first in a word shared with this
// worker thread; 0 when none came, or when the program runs without the launcher.
EM_JS(int, signal_noted_by_launcher, (), {
    const data = require('worker_threads').workerData;
    return data && data.shared ? Atomics.load(data.shared, 0) : 0;
});
#endif

void note_signal(int signal_number)
{
    if (noted_signal == 0) {
        noted_signal = signal_number;
    }
}

}  // namespace

void catch_interrupts()
{
    catch_stop_signals(note_signal, 0);
}

int interrupting_signal()
{
#if defined(__EMSCRIPTEN__)
    if (noted_signal == 0) {
        noted_signal = signal_noted_by_launcher();
    }
#endif
    return noted_signal;
}

const char* interrupt_name(int signal_number)
{
    switch (signal_number) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "SIGHUP";
    }
}
