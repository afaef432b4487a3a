// What a key does, whichever backend reports it.
#include "shell/keys.h"

KeyAction key_action(KeyPress press, WindowMode mode, bool pausable)
{
    if (press.key == KEY_SPACE && pausable) {
        return KEY_TOGGLES_PAUSE;
    }
    if (press.key == KEY_F11 && mode == WINDOW_RESIZABLE) {
        return KEY_TOGGLES_FULL_SCREEN;
    }
    return KEY_DOES_NOTHING;
}

bool key_ends_demo(KeyPress press, WindowMode mode)
{
    if (mode == WINDOW_RESIZABLE) {
        return press.key == KEY_ESCAPE;
    }
    return press.key == KEY_ESCAPE || press.key == KEY_ALT || press.key == KEY_F10 || press.alt_held;
}
