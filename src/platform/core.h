// What the backends share: the message queue and window core they feed, and the native calls each one provides.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// ---- Provided by the core, called by a backend's event pump --------------------------------

void queue_input(const Message& message);
// The window's timer has fired; ignored when no timer runs. Coalesces: one due timer at most.
void queue_timer_due();
// The default handling both backends share: a close destroys the window, a close command becomes a close.
int32_t core_default_proc(PlatformWindow* window, const Message& message);

// ---- Provided by each backend ---------------------------------------------------------------

bool native_window_create(const char* title);
void native_window_show();
void native_window_end();
bool native_timer_start(uint32_t period_ms);
void native_timer_stop();
// A timer message has just been handed out.
void native_timer_taken();
// Moves whatever the system has into the queue; with wait, first blocks until there is something.
void native_pump(bool wait);
