// FreeType text setting for the text pictures.
#include "tools/lv-gen/content/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#ifndef LV_FONT_DIR
#error "LV_FONT_DIR must name the folder of the DejaVu TrueType files"
#endif

// Measures strings and stamps their coverage onto a canvas. Both jobs run through walk_text, which
// takes a cached face at the style's size and moves a pen glyph by glyph; measuring passes an
// empty callback and skips rendering, stamping passes one that merges each glyph's bitmap into the
// mask. Sharing the walk keeps measured widths in step with drawn positions, which centring relies
// on. Faces are shared and resized between calls, so text_width and stamp_text hold the lock for
// the whole walk.
static const char* face_file(FontFace face)
{
    switch (face) {
    case FontFace::SANS:
        return "DejaVuSans.ttf";
    case FontFace::SANS_BOLD:
        return "DejaVuSans-Bold.ttf";
    case FontFace::SANS_CONDENSED_BOLD:
        return "DejaVuSansCondensed-Bold.ttf";
    case FontFace::MONO:
        return "DejaVuSansMono.ttf";
    case FontFace::MONO_BOLD:
        return "DejaVuSansMono-Bold.ttf";
    case FontFace::SERIF_BOLD:
        return "DejaVuSerif-Bold.ttf";
    }
    return "";
}

// Pictures are drawn on several threads and FreeType objects may not be shared between them, so every
// entry point of this file holds this lock.
static std::mutex freetype_lock;

// One library and one face per file for the whole run; FreeType owns the memory until exit.
static FT_Face load_face(FontFace face, int pixel_size)
{
    static FT_Library library = nullptr;
    static std::map<FontFace, FT_Face> faces;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("FreeType failed to start");
    }
    auto found = faces.find(face);
    if (found == faces.end()) {
        std::string path = std::string(LV_FONT_DIR) + "/" + face_file(face);
        FT_Face f = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &f) != 0) {
            throw std::runtime_error("cannot open the font " + path + " (Debian package fonts-dejavu-core)");
        }
        found = faces.emplace(face, f).first;
    }
    // The size is state of the cached face, so it is set on every call: the last user may have
    // left another one.
    if (FT_Set_Pixel_Sizes(found->second, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        throw std::runtime_error(std::string("cannot size the font ") + face_file(face));
    }
    return found->second;
}

static FT_GlyphSlot load_glyph(FT_Face f, FT_UInt index, bool render)
{
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (render ? FT_LOAD_RENDER : 0);
    if (FT_Load_Glyph(f, index, flags) != 0) {
        throw std::runtime_error("FreeType could not load a glyph");
    }
    // The slot belongs to the face and the next load overwrites it, so use it before loading
    // another glyph.
    return f->glyph;
}

// Walks the text in 26.6 fixed point, calling draw(glyph, pen_x) for each character.
template <typename Draw>
static long walk_text(const TextStyle& style, const std::string& text, bool render, Draw draw)
{
    FT_Face f = load_face(style.face, style.pixel_size);
    long pen = 0;
    FT_UInt previous = 0;
    for (size_t i = 0; i < text.size(); i++) {
        // Each byte is one character code; without the cast, bytes above 127 would turn negative
        // where char is signed.
        FT_UInt index = FT_Get_Char_Index(f, static_cast<unsigned char>(text[i]));
        // Index 0 marks both the start of the text and a missing glyph, so neither is kerned with
        // what follows.
        if (previous != 0 && FT_HAS_KERNING(f)) {
            FT_Vector k;
            FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &k);
            pen += k.x;
        }
        FT_GlyphSlot g = load_glyph(f, index, render);
        draw(g, pen);
        pen += g->advance.x;
        // Three characters with tracking 2 gain 2 * 2 * 64 = 256 units, or 4 pixels.
        if (i + 1 < text.size()) {
            pen += style.tracking * 64;
        }
        previous = index;
    }
    return pen;
}

int text_width(const TextStyle& style, const std::string& text)
{
    std::lock_guard<std::mutex> hold(freetype_lock);
    long pen = walk_text(style, text, false, [](FT_GlyphSlot, long) {});
    // Adding 32 rounds to the nearest pixel: a pen of 100 units gives 132 / 64 = 2.
    return static_cast<int>((pen + 32) / 64);
}

void stamp_text(Canvas& mask, int x, int baseline, const TextStyle& style, const std::string& text)
{
    std::lock_guard<std::mutex> hold(freetype_lock);
    walk_text(style, text, true, [&](FT_GlyphSlot g, long pen) {
        const FT_Bitmap& b = g->bitmap;
        int left = x + static_cast<int>((pen + 32) / 64) + g->bitmap_left;
        // bitmap_top counts upward from the baseline while rows count downward, hence the
        // subtraction.
        int top = baseline - g->bitmap_top;
        for (unsigned row = 0; row < b.rows; row++) {
            for (unsigned col = 0; col < b.width; col++) {
                int px = left + static_cast<int>(col);
                int py = top + static_cast<int>(row);
                if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) {
                    continue;
                }
                double cover = b.buffer[row * static_cast<unsigned>(b.pitch) + col] / 255.0;
                double& m = at(mask, px, py);
                m = std::max(m, cover);
            }
        }
    });
}

void stamp_text_centred(Canvas& mask, int centre_x, int baseline, const TextStyle& style, const std::string& text)
{
    // Takes no lock here, because both calls take the non-recursive mutex themselves and would
    // deadlock.
    stamp_text(mask, centre_x - text_width(style, text) / 2, baseline, style, text);
}
