// What a key does, whichever backend reports it.
#pragma once

#include "platform/platform.h"

// The one rule for which keys end the demo (the page asks it too): Escape, Alt, F10, or any key pressed with
// Alt; beside other windows Alt and F10 are the desktop's (Alt-Tab, menus), so there Escape alone.
bool key_ends_demo(KeyPress press, WindowMode mode);

// What a key that does not end the demo does. Full screen on the desktop keeps the demo's keys exactly: every
// other key does nothing. Beside other windows, and on the page, Space pauses and resumes (pausable); in a
// window of its own, F11 toggles full screen, Left and Right go 5 seconds back and on, Home to the start, M mutes
// and unmutes, F12 keeps the frame on screen as a picture. The page's own controls take those keys there.
enum KeyAction : uint8_t {
    KEY_DOES_NOTHING,
    KEY_TOGGLES_PAUSE,
    KEY_TOGGLES_FULL_SCREEN,
    KEY_SEEKS_BACK,
    KEY_SEEKS_ON,
    KEY_SEEKS_TO_START,
    KEY_TOGGLES_MUTE,
    KEY_SAVES_FRAME,
};
KeyAction key_action(KeyPress press, WindowMode mode, bool pausable);
