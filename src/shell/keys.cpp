// What a key does, whichever backend reports it.
#include "shell/keys.h"

KeyAction key_action(KeyPress press, WindowMode mode, bool pausable)
{
    // Settled before the window mode is looked at, so Space pauses in any mode when pausable;
    // otherwise it falls through and does nothing in either branch below.
    if (press.key == KEY_SPACE && pausable) {
        return KEY_TOGGLES_PAUSE;
    }
    if (mode != WINDOW_RESIZABLE) {
        return KEY_DOES_NOTHING;
    }
    switch (press.key) {
    case KEY_F11:
        return KEY_TOGGLES_FULL_SCREEN;
    case KEY_LEFT:
        return KEY_SEEKS_BACK;
    case KEY_RIGHT:
        return KEY_SEEKS_ON;
    case KEY_HOME:
        return KEY_SEEKS_TO_START;
    case KEY_M:
        return KEY_TOGGLES_MUTE;
    case KEY_F12:
        return KEY_SAVES_FRAME;
    default:
        return KEY_DOES_NOTHING;
    }
}

bool key_ends_demo(KeyPress press, WindowMode mode)
{
    if (mode == WINDOW_RESIZABLE) {
        return press.key == KEY_ESCAPE;
    }
    // key_action doesn't look at alt_held: Space with Alt ends the demo here, yet there it would
    // pause.
    return press.key == KEY_ESCAPE || press.key == KEY_ALT || press.key == KEY_F10 || press.alt_held;
}
