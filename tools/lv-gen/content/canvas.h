// The drawing surface of the picture generator: a field of gray levels 0..1, and helpers to draw on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A finished picture: 8-bit gray levels, top row first, as the demo draws them.
struct GrayPicture {
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

// Work in doubles so that layers, glows and anti-aliasing can add up before the single quantization.
struct Canvas {
    int width;
    int height;
    std::vector<double> v;
};

Canvas make_canvas(int width, int height, double fill = 0);
inline double& at(Canvas& c, int x, int y)
{
    return c.v[static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)];
}
inline double at(const Canvas& c, int x, int y)
{
    return c.v[static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)];
}

// Rounds to the nearest level, clamping to 0..255.
GrayPicture quantize(const Canvas& c);
// Stretches the values linearly so that the lowest becomes 0 and the highest 1.
void stretch(Canvas& c);
// Snaps every value to the nearest of 0, 0.5 and 1: hard-edged levels, a coverage of about half at an edge
// becoming one pixel of the middle level.
void snap_to_three_levels(Canvas& c);

// An anti-aliased disk of the given value: a one-pixel ramp at its edge.
void fill_disk(Canvas& c, double cx, double cy, double r, double value);
// Both clipped to the canvas.
void fill_rect(Canvas& c, int x, int y, int w, int h, double value);
void paste(Canvas& dst, const Canvas& src, int x, int y);
// Reduces by an integer factor, averaging each block.
Canvas downscale(const Canvas& c, int factor);

// Replaces every value by its rank, spread evenly over 0..1: a mask then uncovers equal areas per level.
// Equal values are ordered by a hash of their position, so flat areas dissolve rather than scan.
void equalize(Canvas& c, uint32_t seed);

// Fills every pixel with the average of f(px, py) over samples x samples points spread inside it;
// one sample is the pixel's centre. More samples anti-alias fine patterns.
template <typename F>
void fill_with(Canvas& c, int samples, F f)
{
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            double sum = 0;
            for (int j = 0; j < samples; j++) {
                for (int i = 0; i < samples; i++) {
                    sum += f(x + (i + 0.5) / samples, y + (j + 0.5) / samples);
                }
            }
            at(c, x, y) = sum / (samples * samples);
        }
    }
}
