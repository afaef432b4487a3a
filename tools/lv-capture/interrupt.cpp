// The signal noted by a handler that does nothing else, so that the cleanup runs in the capture's own flow.
#include "tools/lv-capture/interrupt.h"

#include <signal.h>

#include "tools/common/stop_signals.h"

namespace {

volatile sig_atomic_t noted_signal = 0;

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
