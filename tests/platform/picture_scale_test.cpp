// The picture's scaling on screens and windows of the sizes people have, modelled as a GPU samples it: every
// picture pixel gets the same share of the screen, blended with its neighbour over one screen pixel at most,
// and integer scaling gives each exactly a whole number of screen pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/geometry.h"
#include "platform/picture_scale.h"

namespace {

// share[p][s]: how much of screen pixel s (from the rect's edge) picture pixel p makes, along one axis of
// `source` pixels: the nearest step to factor x source, then bilinear sampling at pixel centres, edges clamped.
// A whole scale has no smooth step: the nearest step is the screen.
std::vector<std::vector<double>> shares(int32_t source, int32_t factor, int32_t length, bool whole)
{
    std::vector<std::vector<double>> share(source, std::vector<double>(length, 0.0));
    const int32_t step = factor * source;
    for (int32_t s = 0; s < length; ++s) {
        if (whole) {
            share[s / factor][s] = 1.0;
            continue;
        }
        const double u = (s + 0.5) * step / length - 0.5;
        const double below = std::floor(u);
        const double t = u - below;
        const auto texel = [&](double i) { return std::clamp(static_cast<int32_t>(i), 0, step - 1) / factor; };
        share[texel(below)][s] += 1.0 - t;
        share[texel(below + 1)][s] += t;
    }
    return share;
}

struct Axis {
    double least_share = 1e9;  // the screen share of a picture pixel
    double most_share = 0;
    int32_t least_width = 1 << 30;  // the screen pixels a picture pixel makes most of
    int32_t most_width = 0;
    int32_t most_blended = 0;  // screen pixels a picture pixel only partly makes
};

Axis measure(int32_t source, int32_t factor, int32_t length, bool whole)
{
    const auto share = shares(source, factor, length, whole);
    Axis axis;
    // The outermost pixels also take the clamped edge: their share is larger by its half pixel.
    for (int32_t p = 1; p + 1 < source; ++p) {
        double total = 0;
        int32_t width = 0;
        int32_t blended = 0;
        for (int32_t s = 0; s < length; ++s) {
            total += share[p][s];
            width += share[p][s] >= 0.5 ? 1 : 0;
            blended += share[p][s] > 1e-9 && share[p][s] < 1 - 1e-9 ? 1 : 0;
        }
        axis.least_share = std::min(axis.least_share, total);
        axis.most_share = std::max(axis.most_share, total);
        axis.least_width = std::min(axis.least_width, width);
        axis.most_width = std::max(axis.most_width, width);
        axis.most_blended = std::max(axis.most_blended, blended);
    }
    return axis;
}

struct Output {
    int32_t width;
    int32_t height;
};

const Output OUTPUTS[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {800, 600}, {1280, 800}, {3840, 2160}, {900, 400}};

TEST(PictureScale, SharpFillsTheOutputWithEveryPixelTheSameSizeAndEdgesBlendedOverOnePixel)
{
    for (const Output& output : OUTPUTS) {
        const PictureScale scale = picture_scale(output.width, output.height, SCALING_SHARP);
        const ScreenRect& r = scale.rect;
        SCOPED_TRACE(::testing::Message() << output.width << " x " << output.height << ": " << r.width << " x "
                                          << r.height << " at " << r.x << "," << r.y << ", factor " << scale.factor);
        // Centred, filling one side, at the picture's aspect to within a screen pixel.
        EXPECT_TRUE(r.width == output.width || r.height == output.height);
        EXPECT_LE(std::abs(r.width * SURFACE_HEIGHT - r.height * SURFACE_WIDTH), SURFACE_WIDTH);
        EXPECT_EQ(r.x, (output.width - r.width) / 2);
        EXPECT_EQ(r.y, (output.height - r.height) / 2);
        const bool whole = picture_scale_is_whole(scale);
        for (const Axis& axis : {measure(SURFACE_WIDTH, scale.factor, r.width, whole),
                                 measure(SURFACE_HEIGHT, scale.factor, r.height, whole)}) {
            // Nearest neighbour alone makes pixels 2 and 3 screen pixels wide at 2.25 (a whole pixel apart);
            // bilinear alone smears every edge over two or three.
            EXPECT_LE(axis.most_width - axis.least_width, 1);
            EXPECT_LT(axis.most_share - axis.least_share, 1.0 / 3) << "pixels of uneven size";
            EXPECT_LE(axis.most_blended, 2) << "edges smeared over more than one screen pixel";
        }
    }
}

TEST(PictureScale, IntegerScaleGivesEachPixelAWholeNumberOfScreenPixelsInABlackBorder)
{
    for (const Output& output : OUTPUTS) {
        const PictureScale scale = picture_scale(output.width, output.height, SCALING_INTEGER);
        const ScreenRect& r = scale.rect;
        SCOPED_TRACE(::testing::Message() << output.width << " x " << output.height << ": factor " << scale.factor);
        const int32_t fits = std::min(output.width / SURFACE_WIDTH, output.height / SURFACE_HEIGHT);
        if (fits == 0) {
            // Smaller than the picture: shrunk to fit as the sharp scaling does.
            EXPECT_EQ(r, picture_scale(output.width, output.height, SCALING_SHARP).rect);
            continue;
        }
        EXPECT_EQ(scale.factor, fits);
        EXPECT_EQ(r, (ScreenRect{(output.width - fits * SURFACE_WIDTH) / 2, (output.height - fits * SURFACE_HEIGHT) / 2,
                                 fits * SURFACE_WIDTH, fits * SURFACE_HEIGHT}));
        ASSERT_TRUE(picture_scale_is_whole(scale));
        const Axis axis = measure(SURFACE_WIDTH, scale.factor, r.width, true);
        EXPECT_EQ(axis.least_width, fits);
        EXPECT_EQ(axis.most_width, fits);
        EXPECT_EQ(axis.most_blended, 0);
    }
}

}  // namespace
