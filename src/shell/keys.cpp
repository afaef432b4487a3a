// What a key does, whichever backend reports it.
#include "shell/keys.h"

bool key_ends_demo(KeyPress press, WindowMode mode)
{
    if (mode == WINDOW_RESIZABLE) {
        return press.key == KEY_ESCAPE;
    }
    return press.key == KEY_ESCAPE || press.key == KEY_ALT || press.key == KEY_F10 || press.alt_held;
}
