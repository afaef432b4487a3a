// Seconds to the millisecond, by hand: strtod would take signs, exponents, "inf" and the locale's decimal point.
#include "common/seconds.h"

bool parse_seconds(const char* text, uint32_t* ms)
{
    uint64_t whole = 0;
    const char* at = text;
    for (; *at >= '0' && *at <= '9'; at++) {
        whole = whole * 10 + static_cast<uint64_t>(*at - '0');
        // Testing after each digit, against 4,294,967, keeps `whole` from overflowing however many
        // digits follow.
        if (whole > UINT32_MAX / 1000) {
            return false;
        }
    }
    if (at == text) {
        return false;
    }
    uint64_t thousandths = 0;
    if (*at == '.') {
        const char* fraction = ++at;
        // The scale gives each digit its place: "12.5" adds 5 x 100, for 12,500 ms. A fourth digit
        // is left unread and fails the end-of-text test below.
        for (uint64_t scale = 100; *at >= '0' && *at <= '9' && at - fraction < 3; at++, scale /= 10) {
            thousandths += static_cast<uint64_t>(*at - '0') * scale;
        }
        if (at == fraction) {
            return false;
        }
    }
    const uint64_t total = whole * 1000 + thousandths;
    // "4294967.296" passes the whole-seconds limit but totals UINT32_MAX + 1.
    if (*at != '\0' || total > UINT32_MAX) {
        return false;
    }
    *ms = static_cast<uint32_t>(total);
    return true;
}
