// What the page hands the browser backend between turns.
#pragma once

#include "platform/platform.h"

// A key the page saw, in the demo's terms, queued while the window is open.
KeyPress web_key_pressed(const char* name, bool alt_held);
