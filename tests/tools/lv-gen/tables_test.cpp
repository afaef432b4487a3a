// The pictures and the table the engine reads as data: colour table, wave table, fade and dissolve masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "built_data.h"

namespace {

int coltab_at(int row, int column)
{
    return built_entries().at(0).bytes.at(static_cast<size_t>(row) * 256 + column);
}

int row_sum(int row)
{
    int sum = 0;
    for (int b = 0; b < 256; b++) {
        sum += coltab_at(row, b);
    }
    return sum;
}

// Whether a flash row takes gray b at least the share of its way to white that it takes gray b - 32,
// allowing each output its half level of rounding.
bool lifts_lighter_gray_further(int row, int b)
{
    if (b < 32 || b == 255) {
        return true;
    }
    double light = (coltab_at(row, b) - b + 0.5) / (255 - b);
    double dark = (coltab_at(row, b - 32) - (b - 32) - 0.5) / (255 - (b - 32));
    return light >= dark;
}

struct ColourTableRule {
    const char* says;
    int first_row;
    int last_row;
    bool (*holds)(int row, int b);
};

const ColourTableRule COLTAB_RULES[] = {
    {"the darkest shade is black", 0, 0, [](int, int b) { return coltab_at(0, b) == 0; }},
    {"the lightest shade leaves the picture as it is", 127, 127,
     [](int, int b) { return std::abs(coltab_at(127, b) - b) <= 2; }},
    {"the neutral row is the identity", 128, 128, [](int, int b) { return coltab_at(128, b) == b; }},
    {"the strongest flash is white", 255, 255, [](int, int b) { return coltab_at(255, b) == 255; }},
    {"a brighter input never gives a darker output", 0, 255,
     [](int row, int b) { return b == 0 || coltab_at(row, b) >= coltab_at(row, b - 1); }},
    {"a brighter row never gives a darker output", 1, 255,
     [](int row, int b) { return coltab_at(row, b) >= coltab_at(row - 1, b); }},
    {"every flash row brightens the picture", 129, 255, [](int row, int) { return row_sum(row) > row_sum(row - 1); }},
    {"a flash takes a light gray a larger share of its way to white than a dark one", 129, 254,
     lifts_lighter_gray_further},
    {"the light flash keeps black dark", 192, 192, [](int, int) { return coltab_at(192, 0) <= 32; }},
    {"the light flash brightens the mid and high grays clearly", 192, 192,
     [](int, int) { return coltab_at(192, 128) >= 128 + 24 && coltab_at(192, 192) >= 192 + 16; }},
};

TEST(ColourTable, KeepsEveryRuleOfTheShadesAndTheFlashes)
{
    ASSERT_EQ(built_entries().at(0).name, "COLTAB.DAT");
    ASSERT_EQ(built_entries().at(0).bytes.size(), 65536u);
    for (const ColourTableRule& rule : COLTAB_RULES) {
        int broken = 0;
        for (int row = rule.first_row; row <= rule.last_row; row++) {
            for (int b = 0; b < 256 && broken < 3; b++) {
                if (!rule.holds(row, b)) {
                    ADD_FAILURE() << rule.says << ": row " << row << ", gray " << b << " becomes " << coltab_at(row, b);
                    broken++;
                }
            }
        }
    }
}

// wave() steps through the table one entry at a time and wraps at 65,536; one scene reads the first
// 256 entries on their own and wraps at 256.
TEST(WaveTable, IsASmoothCurveOverTheWholeRange)
{
    const std::vector<uint8_t>& t = built_picture("MAPPER.TGA").gray;
    ASSERT_GE(t.size(), 65536u);
    int largest_step = 0;
    for (size_t k = 0; k < 65536; k++) {
        largest_step = std::max(largest_step, std::abs(t[(k + 1) % 65536] - t[k]));
    }
    EXPECT_LE(largest_step, 8);
    EXPECT_LE(std::abs(t[255] - t[0]), 8);
    EXPECT_EQ(*std::min_element(t.begin(), t.begin() + 65536), 0);
    EXPECT_EQ(*std::max_element(t.begin(), t.begin() + 65536), 255);
}

// A wipe uncovers the pixels in the order of their mask values: every level should uncover about the
// same area, beginning at the centre and ending at the corners.
TEST(FadeMask, UncoversEvenlyFromTheCentreToTheCorners)
{
    const BuiltPicture& fade = built_picture("FADE.TGA");
    std::vector<int> count(256);
    for (uint8_t g : fade.gray) {
        count[g]++;
    }
    for (int level = 1; level < 255; level++) {
        EXPECT_NEAR(count[level], 1000, 100) << "level " << level;
    }
    auto mask = [&](int x, int y) { return fade.gray[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_LE(mask(320, 200), 4);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 399}, {639, 399}}) {
        EXPECT_GE(mask(x, y), 250) << x << ", " << y;
    }
}

// Sweeps read bytes start + column of the flat mask, start 0 to 255: one rising ramp over those 896
// bytes moves one straight edge across the screen. Dissolves read rows of 640 from the top.
// A short dissolve reaches threshold 190 before the next scene cuts in, a long one 191, and a sweep 190: the whole
// mask lies under that, so every transition has shown all of the new picture before it ends.
constexpr int TRANSITION_REACHES = 190;

TEST(DissolveMask, SweepRampThenADissolveFromTheCentreLineThatEndsWhole)
{
    const std::vector<uint8_t>& m = built_picture("MIXER.TGA").gray;
    EXPECT_EQ(m[0], 0);
    for (size_t i = 1; i < 896; i++) {
        ASSERT_GE(m[i], m[i - 1]) << "sweep byte " << i;
    }
    const int top = *std::max_element(m.begin(), m.end());
    EXPECT_LT(top, TRANSITION_REACHES) << "a transition would leave pixels of the old picture when it ends";
    EXPECT_EQ(m[895], top) << "the sweep's edge should cross the whole screen";
    double centre = 0;
    double edges = 0;
    int centre_count = 0;
    int edge_count = 0;
    std::vector<int> count(256);
    for (int y = 2; y < 800; y++) {
        for (int x = 0; x < 640; x++) {
            uint8_t v = m[static_cast<size_t>(y) * 640 + x];
            count[v]++;
            if (x >= 288 && x < 352) {
                centre += v;
                centre_count++;
            } else if (x < 64 || x >= 576) {
                edges += v;
                edge_count++;
            }
        }
    }
    EXPECT_LT(centre / centre_count + 70, edges / edge_count) << "the dissolve should open from the centre line";
    for (int level = 0; level <= top; level++) {
        EXPECT_GT(count[level], 0) << "level " << level << ": the dissolve would stall";
    }
}

// While a dissolve runs, what is left of the old picture is the two sides the opening pushes back, not scattered
// specks: read as the short dissolve (every row) and the long one (every second row), the old pixels that do not
// join either side of the screen are a tiny part of it at every stage.
TEST(DissolveMask, TheOpeningLeavesNoDebrisWhileItRuns)
{
    const std::vector<uint8_t>& m = built_picture("MIXER.TGA").gray;
    constexpr int W = 640;
    constexpr int H = 400;
    for (int row_step : {1, 2}) {
        for (int threshold = 16; threshold < TRANSITION_REACHES; threshold += 16) {
            // Screen row y reads mask row y * row_step; the rows that hold the sweep's bytes are left out.
            const int first = row_step == 1 ? 2 : 1;
            auto old = [&](int x, int y) {
                return y >= first && m[static_cast<size_t>(y * row_step) * W + x] > threshold;
            };
            std::vector<uint8_t> joined(W * H);
            std::vector<int> stack;
            for (int y = 0; y < H; y++) {
                for (int x : {0, W - 1}) {
                    if (old(x, y) && joined[static_cast<size_t>(y * W + x)] == 0) {
                        joined[static_cast<size_t>(y * W + x)] = 1;
                        stack.push_back(y * W + x);
                    }
                }
            }
            while (!stack.empty()) {
                int at = stack.back();
                stack.pop_back();
                int x = at % W;
                int y = at / W;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next) {
                    if (n[0] >= 0 && n[0] < W && n[1] >= 0 && n[1] < H && old(n[0], n[1]) &&
                        joined[static_cast<size_t>(n[1] * W + n[0])] == 0) {
                        joined[static_cast<size_t>(n[1] * W + n[0])] = 1;
                        stack.push_back(n[1] * W + n[0]);
                    }
                }
            }
            int specks = 0;
            for (int y = 0; y < H; y++) {
                for (int x = 0; x < W; x++) {
                    specks += old(x, y) && joined[static_cast<size_t>(y * W + x)] == 0 ? 1 : 0;
                }
            }
            EXPECT_LT(specks, W * H / 200) << "every " << row_step << " rows, threshold " << threshold;
        }
    }
}

}  // namespace
