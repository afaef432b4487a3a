// Canvas helpers: quantization, level stretch, anti-aliased shapes.
#include "tools/lv-gen/content/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/prng.h"

// Shapes are drawn on a row-by-row field of doubles, and quantize turns the result into bytes.
// fill_disk and paste go through blend, which clips and mixes one pixel at a time, while fill_rect
// clips its loop bounds and writes directly. stretch, snap_to_three_levels and equalize rewrite a
// whole canvas in place. Drawing does not clamp values to 0..1; quantize and snap_to_three_levels
// do.
Canvas make_canvas(int width, int height, double fill)
{
    return {width, height, std::vector<double>(static_cast<size_t>(width) * static_cast<size_t>(height), fill)};
}

GrayPicture quantize(const Canvas& c)
{
    GrayPicture p{c.width, c.height, std::vector<uint8_t>(c.v.size())};
    for (size_t i = 0; i < c.v.size(); i++) {
        // Adding 0.5 before floor rounds to the nearest level: 0.5 becomes floor(127.5 + 0.5) =
        // 128.
        double g = std::floor(clamp01(c.v[i]) * 255 + 0.5);
        p.pixels[i] = static_cast<uint8_t>(g);
    }
    return p;
}

void stretch(Canvas& c)
{
    auto [lo, hi] = std::minmax_element(c.v.begin(), c.v.end());
    // Copied before the loop, because lo points into the values the loop overwrites.
    double low = *lo;
    double span = *hi - *lo;
    // A flat canvas keeps its values, since dividing by its zero span would give no numbers.
    if (span <= 0) {
        return;
    }
    for (double& x : c.v) {
        x = (x - low) / span;
    }
}

void snap_to_three_levels(Canvas& c)
{
    for (double& x : c.v) {
        x = std::floor(clamp01(x) * 2 + 0.5) / 2;
    }
}

namespace {

void blend(Canvas& c, int x, int y, double value, double alpha)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height || alpha <= 0) {
        return;
    }
    double& d = at(c, x, y);
    // Full coverage assigns the value outright, so paste copies without rounding error.
    d = alpha >= 1 ? value : d + (value - d) * alpha;
}

}  // namespace

void fill_disk(Canvas& c, double cx, double cy, double r, double value)
{
    int x0 = static_cast<int>(std::floor(cx - r - 1));
    int x1 = static_cast<int>(std::ceil(cx + r + 1));
    int y0 = static_cast<int>(std::floor(cy - r - 1));
    int y1 = static_cast<int>(std::ceil(cy + r + 1));
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            // Coverage follows the distance d from the pixel's centre to the disk's: with r = 3 it
            // is 1 up to d = 2.5, 0.5 at d = 3 and 0 from d = 3.5.
            blend(c, x, y, value, clamp01(r - d + 0.5));
        }
    }
}

void fill_rect(Canvas& c, int x, int y, int w, int h, double value)
{
    for (int j = std::max(y, 0); j < std::min(y + h, c.height); j++) {
        for (int i = std::max(x, 0); i < std::min(x + w, c.width); i++) {
            at(c, i, j) = value;
        }
    }
}

void paste(Canvas& dst, const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.height; j++) {
        for (int i = 0; i < src.width; i++) {
            blend(dst, x + i, y + j, at(src, i, j), 1);
        }
    }
}

Canvas downscale(const Canvas& c, int factor)
{
    // The division drops columns and rows that do not fill a block: width 10 by factor 3 gives 3,
    // and column 9 is ignored.
    Canvas out = make_canvas(c.width / factor, c.height / factor);
    for (int y = 0; y < out.height; y++) {
        for (int x = 0; x < out.width; x++) {
            double sum = 0;
            for (int j = 0; j < factor; j++) {
                for (int i = 0; i < factor; i++) {
                    sum += at(c, x * factor + i, y * factor + j);
                }
            }
            at(out, x, y) = sum / (factor * factor);
        }
    }
    return out;
}

void equalize(Canvas& c, uint32_t seed)
{
    struct Key {
        double value;
        uint32_t tie;
        uint32_t index;
    };
    std::vector<Key> keys(c.v.size());
    for (size_t i = 0; i < c.v.size(); i++) {
        uint32_t index = static_cast<uint32_t>(i);
        keys[i] = {c.v[i], hash2(static_cast<int>(index), 0, seed), index};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.value != b.value) {
            return a.value < b.value;
        }
        // The index settles equal hashes, so the order is total and does not depend on how
        // std::sort treats ties.
        return a.tie != b.tie ? a.tie < b.tie : a.index < b.index;
    });
    double last = static_cast<double>(keys.size() - 1);
    for (size_t rank = 0; rank < keys.size(); rank++) {
        // Five pixels get 0, 0.25, 0.5, 0.75 and 1.
        c.v[keys[rank].index] = rank / last;
    }
}
