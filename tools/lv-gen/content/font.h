// Sets text with FreeType in the DejaVu faces of Debian's fonts-dejavu-core, for the text pictures.
#pragma once

#include <string>

#include "tools/lv-gen/content/canvas.h"

enum class FontFace {
    SANS,
    SANS_BOLD,
    SANS_CONDENSED_BOLD,
    MONO,
    MONO_BOLD,
    SERIF_BOLD,
};

struct TextStyle {
    FontFace face;
    int pixel_size;
    int tracking = 0;  // extra pixels after every character
};

// Width in pixels of the text's advance, kerning and tracking included (no trailing tracking).
int text_width(const TextStyle& style, const std::string& text);
// Adds the text's coverage (0..1) into mask, keeping the larger value, with the pen starting at
// (x, baseline). Throws std::runtime_error when the font can't be loaded.
void stamp_text(Canvas& mask, int x, int baseline, const TextStyle& style, const std::string& text);
// The same, with the text centred on centre_x.
void stamp_text_centred(Canvas& mask, int centre_x, int baseline, const TextStyle& style, const std::string& text);
