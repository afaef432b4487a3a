// What a key does, whichever backend reports it.
#pragma once

#include "platform/platform.h"

// The one rule for which keys end the demo (the page asks it too): Escape, Alt, F10, or any key pressed with
// Alt; beside other windows Alt and F10 are the desktop's (Alt-Tab, menus), so there Escape alone.
bool key_ends_demo(KeyPress press, WindowMode mode);
