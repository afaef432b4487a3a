// The drawing surface of the picture generator: a field of gray levels 0..1, and helpers to draw on it.
#pragma once

#include <cstdint>
#include <string>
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

// Blends value over the pixel with weight alpha (0..1); pixels outside are ignored.
void blend(Canvas& c, int x, int y, double value, double alpha);
// Coverage of the pixel centred at (px, py) by a disk or by a round-capped segment: 1 inside, a one-pixel ramp at the edge.
double disk_coverage(double px, double py, double cx, double cy, double r);
double segment_coverage(double px, double py, double x0, double y0, double x1, double y1, double half_width);
void fill_disk(Canvas& c, double cx, double cy, double r, double value);
void draw_segment(Canvas& c, double x0, double y0, double x1, double y1, double half_width, double value);
void fill_rect(Canvas& c, int x, int y, int w, int h, double value);

// Copies src into dst with its top-left at (x, y), weighted by alpha where given.
void paste(Canvas& dst, const Canvas& src, int x, int y);
// Reduces by an integer factor, averaging each block.
Canvas downscale(const Canvas& c, int factor);

// Replaces every value by its rank, spread evenly over 0..1: a mask then uncovers equal areas per level.
// Equal values are ordered by a hash of their position, so flat areas dissolve rather than scan.
void equalize(Canvas& c, uint32_t seed);

// Average of f(px, py) over an n x n grid of points inside pixel (x, y): anti-aliasing for patterns.
template <typename F>
double supersample(int x, int y, int n, F f)
{
    double sum = 0;
    for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++) {
            sum += f(x + (i + 0.5) / n, y + (j + 0.5) / n);
        }
    }
    return sum / (n * n);
}

// Fills every pixel with f(px, py) evaluated at the pixel's centre.
template <typename F>
void fill_with(Canvas& c, F f)
{
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            at(c, x, y) = f(x + 0.5, y + 0.5);
        }
    }
}
