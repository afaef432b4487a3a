/*
 * Installs one handler for three signals, first querying each signal's current action so that one
 * already ignored is skipped.
 */
#include "tools/common/stop_signals.h"

#include <signal.h>

#include <initializer_list>

void catch_stop_signals(void (*handler)(int), int flags)
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action = {};
        sigaction(signal_number, nullptr, &action);
        if (action.sa_handler == SIG_IGN) {
            continue;
        }
        action = {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        // No further signals are blocked while the handler runs.
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}
