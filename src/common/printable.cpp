// Control bytes as \xNN, so that nothing echoed can drive the terminal or cut a message short.
#include "common/printable.h"

#include <cstdio>

std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string quoted_field(const std::string& field, size_t limit)
{
    std::string shown(1, '\'');
    shown += printable(field.substr(0, limit));
    shown += field.size() > limit ? "...'" : "'";
    return shown;
}
