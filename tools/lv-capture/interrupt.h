// SIGINT, SIGTERM and SIGHUP end a capture in order: the handler only notes the signal, and the capture stops
// at its next frame or wait, removes what it had written and exits with 128 plus the signal's number.
#pragma once

// Installs the handler, without SA_RESTART: a wait for ffmpeg or a write to it returns early with EINTR.
void catch_interrupts();
// The signal that asked the capture to stop, or 0.
int interrupting_signal();
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* interrupt_name(int signal_number);
