// The browser's names of keys (KeyboardEvent.key) in the demo's terms.
#include "platform/web/browser_keys.h"

#include <cstring>

KeyPress browser_key(const char* name, bool alt_held)
{
    const struct {
        const char* name;
        DemoKey key;
    } named[] = {{"Escape", KEY_ESCAPE}, {"Alt", KEY_ALT}, {"F10", KEY_F10}, {" ", KEY_SPACE}, {"F11", KEY_F11}};
    for (const auto& n : named) {
        if (std::strcmp(name, n.name) == 0) {
            return {n.key, alt_held};
        }
    }
    return {KEY_OTHER, alt_held};
}
