// The signal noted by a handler that does nothing else, so that the cleanup runs in the capture's own flow.
#include "tools/lv-capture/interrupt.h"

#include <signal.h>

#include <initializer_list>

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
    struct sigaction action = {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal_number, &action, nullptr);
    }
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
