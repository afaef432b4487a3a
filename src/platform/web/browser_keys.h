// The browser's names of keys (KeyboardEvent.key) in the demo's terms.
#pragma once

#include "platform/platform.h"

KeyPress browser_key(const char* name, bool alt_held);
