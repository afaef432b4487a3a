// What the screen shows of the generated data, captured with lv-capture: whole words wherever text shows, how much
// of it is speckle, and the gentle mode's flashes standing out from the pictures' own motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "tests/tools/lv-capture/capture_fixture.h"
#include "tests/tools/lv-gen/font_reader.h"
#include "tools/lv-gen/content/asset_list.h"
#include "tools/lv-gen/music/flashes.h"

namespace {

constexpr int FPS = 5;
constexpr double ORDER_SECONDS = 7.68;

// The luminance of every pixel of the band, as shown (the palette of the frame applied).
struct Frame {
    double seconds;
    std::vector<uint8_t> index;  // the band's palette indices
    std::vector<uint8_t> gray;   // and their luminance
};

std::vector<Frame> capture(const std::string& data)
{
    const std::string out = make_folder();
    const ToolRun run = run_lv_capture({"--data", data, "--fps", std::to_string(FPS), "--png", out, "--jobs", "4"});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<Frame> frames;
    for (uint32_t n = 0; std::filesystem::exists(frame_path(out, n)); n++) {
        const Png png = read_png(frame_path(out, n));
        Frame f{static_cast<double>(n) / FPS, {}, {}};
        for (int y = BAND_TOP; y < BAND_TOP + BAND_HEIGHT; y++) {
            for (int x = 0; x < BAND_WIDTH; x++) {
                uint8_t i = png.pixels[static_cast<size_t>(y) * png.width + x];
                const uint8_t* rgb = &png.palette[3 * static_cast<size_t>(i)];
                f.index.push_back(i);
                f.gray.push_back(static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000));
            }
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

// The data of the build with the ascii sheet filled with one level: left black, where its frames differ from the
// real ones is the text; all white, where they differ from the black one's is every pixel a text window shows.
std::string data_with_sheet_of(uint8_t level)
{
    std::vector<Asset> assets = make_assets();
    for (Asset& a : assets) {
        if (a.file == "ascii.tga") {
            std::fill(a.picture.pixels.begin(), a.picture.pixels.end(), level);
        }
    }
    const std::string folder = make_folder();
    write_bytes(folder + "/lv.dat", make_lv_dat(assets));
    write_bytes(folder + "/lv.xm", read_bytes(std::string(LV_DATA_DIR) + "/lv.xm"));
    return folder;
}

int order_of(const Frame& f)
{
    return static_cast<int>(f.seconds / ORDER_SECONDS);
}

// The share of pixels that stand more than 48 levels off the median of their 3 x 3 neighbourhood: noise and
// grain, where lines and edges are whole.
double speckle(const Frame& f)
{
    size_t count = 0;
    for (int y = 1; y + 1 < BAND_HEIGHT; y++) {
        for (int x = 1; x + 1 < BAND_WIDTH; x++) {
            int around[9];
            int k = 0;
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    around[k++] = f.gray[static_cast<size_t>(y + dy) * BAND_WIDTH + x + dx];
                }
            }
            std::nth_element(around, around + 4, around + 9);
            count += std::abs(f.gray[static_cast<size_t>(y) * BAND_WIDTH + x] - around[4]) > 48 ? 1 : 0;
        }
    }
    return static_cast<double>(count) / ((BAND_WIDTH - 2) * (BAND_HEIGHT - 2));
}

// The share of pixels on an edge: the summed steps to their right and lower neighbours more than 96 levels.
double edge_density(const Frame& f)
{
    size_t count = 0;
    for (int y = 0; y + 1 < BAND_HEIGHT; y++) {
        for (int x = 0; x + 1 < BAND_WIDTH; x++) {
            size_t i = static_cast<size_t>(y) * BAND_WIDTH + x;
            count += std::abs(f.gray[i + 1] - f.gray[i]) + std::abs(f.gray[i + BAND_WIDTH] - f.gray[i]) > 96 ? 1 : 0;
        }
    }
    return static_cast<double>(count) / ((BAND_WIDTH - 1) * (BAND_HEIGHT - 1));
}

bool is_dark(const Frame& f)
{
    return std::count_if(f.gray.begin(), f.gray.end(), [](uint8_t g) { return g > 16; }) < BAND_WIDTH * 4;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class Screen : public testing::Test {
protected:
    static void SetUpTestSuite() { frames = capture(LV_DATA_DIR); }
    static inline std::vector<Frame> frames;
};

TEST_F(Screen, HoldsLittleSpeckle)
{
    ASSERT_GT(frames.size(), 400u);
    std::vector<double> speckles;
    double opening = 0, main_part = 0;
    int opening_frames = 0, main_frames = 0;
    for (const Frame& f : frames) {
        if (order_of(f) > 10 || is_dark(f)) {
            continue;
        }
        speckles.push_back(speckle(f));
        if (order_of(f) <= 1) {
            opening += edge_density(f);
            opening_frames++;
        } else if (order_of(f) >= 4 && order_of(f) <= 9) {
            main_part += edge_density(f);
            main_frames++;
        }
    }
    ASSERT_GT(opening_frames, 0);
    ASSERT_GT(main_frames, 0);
    std::printf("speckle: median %.4f; edge density: orders 0 and 1 %.4f, orders 4 to 9 %.4f\n", median(speckles),
                opening / opening_frames, main_part / main_frames);
    // The opening's scenes draw the main part's pictures too, so a half is out of reach without thinning the main
    // part; what is read mostly by the opening (lines2's top rows, the junk frames, the plain's checks) is sparse.
    EXPECT_LE(opening / opening_frames, 0.65 * main_part / main_frames)
        << "goal: the opening builds, its edge density at most 0.65 of orders 4 to 9's";
    EXPECT_LE(median(speckles), 0.010) << "goal: the frames' median speckle at most 0.010";
}

// The greatest difference of mean luminance between a window of 160 x 120 (on a grid of 20) and the rest of the
// frame, over the full range: a subject that stands out of its surround as a whole, not only by its outline.
double focal_contrast(const Frame& f)
{
    std::vector<double> sums(static_cast<size_t>(BAND_WIDTH + 1) * (BAND_HEIGHT + 1));
    auto at = [&](int x, int y) -> double& { return sums[static_cast<size_t>(y) * (BAND_WIDTH + 1) + x]; };
    for (int y = 0; y < BAND_HEIGHT; y++) {
        for (int x = 0; x < BAND_WIDTH; x++) {
            at(x + 1, y + 1) = f.gray[static_cast<size_t>(y) * BAND_WIDTH + x] + at(x, y + 1) + at(x + 1, y) - at(x, y);
        }
    }
    const double all = at(BAND_WIDTH, BAND_HEIGHT);
    constexpr int WW = 160, WH = 120;
    double best = 0;
    for (int y = 0; y + WH <= BAND_HEIGHT; y += 20) {
        for (int x = 0; x + WW <= BAND_WIDTH; x += 20) {
            double in = at(x + WW, y + WH) - at(x, y + WH) - at(x + WW, y) + at(x, y);
            double out = all - in;
            best = std::max(best, std::fabs(in / (WW * WH) - out / (BAND_WIDTH * BAND_HEIGHT - WW * WH)) / 255);
        }
    }
    return best;
}

// Where each layer scene fills the screen alone: the last rows of a long dissolve into it (rows 46 and 47,
// past the mask's top), and scene 1 on its own from row 48 of order 2.
struct SceneShown {
    int scene;
    double from, to;  // seconds
};
constexpr double ROW_SECONDS = ORDER_SECONDS / 64;
constexpr SceneShown SCENES_ALONE[] = {
    {0, 5 * ORDER_SECONDS + 46 * ROW_SECONDS, 5 * ORDER_SECONDS + 48 * ROW_SECONDS},
    {1, 2 * ORDER_SECONDS + 49 * ROW_SECONDS, 3 * ORDER_SECONDS},
    {2, 8 * ORDER_SECONDS + 46 * ROW_SECONDS, 8 * ORDER_SECONDS + 48 * ROW_SECONDS},
    {3, 6 * ORDER_SECONDS + 46 * ROW_SECONDS, 6 * ORDER_SECONDS + 48 * ROW_SECONDS},
    {4, 4 * ORDER_SECONDS + 46 * ROW_SECONDS, 4 * ORDER_SECONDS + 48 * ROW_SECONDS},
    {5, 9 * ORDER_SECONDS + 46 * ROW_SECONDS, 9 * ORDER_SECONDS + 48 * ROW_SECONDS},
    {6, 7 * ORDER_SECONDS + 46 * ROW_SECONDS, 7 * ORDER_SECONDS + 48 * ROW_SECONDS},
};

// A layer scene has a subject where some window of it stands apart from the rest by at least an eighth of the range
// in every frame it fills alone, as the face, the planet and the lens of rings do; a frame stacked evenly with layers
// has none.
TEST_F(Screen, EachLayerSceneHasOneSubject)
{
    for (const SceneShown& s : SCENES_ALONE) {
        int shown = 0;
        double least = 1;
        for (const Frame& f : frames) {
            if (f.seconds >= s.from && f.seconds < s.to) {
                shown++;
                least = std::min(least, focal_contrast(f));
            }
        }
        std::printf("layer scene %d: focal contrast at least %.3f in %d frames\n", s.scene, least, shown);
        ASSERT_GT(shown, 0) << "layer scene " << s.scene;
        EXPECT_GE(least, 0.12) << "goal: layer scene " << s.scene
                               << " has one subject, a window of it at least 0.12 of the range off the rest";
    }
}

// The words the sheet holds, as read from it whole.
std::set<std::string> sheet_words()
{
    for (const Asset& a : make_assets()) {
        if (a.file == "ascii.tga") {
            std::set<std::string> words;
            const InkPicture sheet{a.picture.width, a.picture.height, a.picture.pixels};
            for (const Line& line : read_lines(sheet, {0, 0, sheet.width, sheet.height})) {
                std::string word;
                for (char c : line.text + ' ') {
                    if (c == ' ') {
                        words.insert(word);
                        word.clear();
                    } else {
                        word += c;
                    }
                }
            }
            return words;
        }
    }
    return {};
}

// The scenes' text windows on the screen, from their blits: the full-width strip, the 100-column square and column,
// the window that slides off the right edge. Lines touching a window's top or bottom are scrolling through it.
const int WINDOW_TOPS[] = {50, 100, 250, 350};
const int WINDOW_BOTTOMS[] = {199, 349, 399};

// Whether the text windows show whole across the line's rows: each run of columns they show is as wide as a window
// (the strip 640 columns, the square and the column 100, the sliding window 200 or clipped by the screen's right
// edge to 85 or more), and each column shows them in all the rows or in none. Elsewhere a window is in the middle of
// a dissolve, a sweep or under a picture drawn over it, which cut a word wherever the sheet sets it.
bool windows_whole(const std::vector<uint8_t>& shown, const Line& line)
{
    int run = 0;
    for (int x = 0; x <= BAND_WIDTH; x++) {
        int count = 0;
        for (int y = line.top; x < BAND_WIDTH && y <= line.bottom; y++) {
            count += shown[static_cast<size_t>(y) * BAND_WIDTH + x] != 0 ? 1 : 0;
        }
        if (count != 0 && count != line.bottom - line.top + 1) {
            return false;
        }
        if (count != 0) {
            run++;
            continue;
        }
        bool at_right_edge = x == BAND_WIDTH;
        if (run != 0 && run != 640 && run != 100 && run != 200 && !(at_right_edge && run >= 85 && run < 200)) {
            return false;
        }
        run = 0;
    }
    return true;
}

// Every captured frame where text shows, the text being what the blank sheet's capture lacks; each line that lies
// whole within its window, and not in a dissolve's seam, read back in the font, every word of it a word of the sheet.
TEST_F(Screen, ShowsTextOnlyAsWholeWords)
{
    const std::vector<Frame> blank = capture(data_with_sheet_of(0));
    const std::vector<Frame> white = capture(data_with_sheet_of(255));
    ASSERT_EQ(blank.size(), frames.size());
    ASSERT_EQ(white.size(), frames.size());
    const std::set<std::string> words = sheet_words();
    ASSERT_GT(words.size(), 30u);
    int with_text = 0;
    int with_cut = 0;
    std::string first_cut;
    for (size_t n = 0; n < frames.size(); n++) {
        std::vector<uint8_t> text(frames[n].index.size());
        std::vector<uint8_t> windows(frames[n].index.size());
        for (size_t i = 0; i < text.size(); i++) {
            text[i] = frames[n].index[i] != blank[n].index[i] ? 255 : 0;
            windows[i] = white[n].index[i] != blank[n].index[i] ? 255 : 0;
        }
        const InkPicture shown{BAND_WIDTH, BAND_HEIGHT, text};
        bool read = false;
        bool cut = false;
        for (const Line& line : read_lines(shown, {0, 0, BAND_WIDTH, BAND_HEIGHT})) {
            bool scrolling =
                std::find(std::begin(WINDOW_TOPS), std::end(WINDOW_TOPS), line.top) != std::end(WINDOW_TOPS) ||
                std::find(std::begin(WINDOW_BOTTOMS), std::end(WINDOW_BOTTOMS), line.bottom) !=
                    std::end(WINDOW_BOTTOMS);
            if (scrolling || line.bottom - line.top < 8 || !windows_whole(windows, line)) {
                continue;
            }
            read = true;
            std::string word;
            for (char c : line.text + ' ') {
                if (c != ' ') {
                    word += c;
                    continue;
                }
                if (!word.empty() && words.count(word) == 0) {
                    cut = true;
                    if (first_cut.empty()) {
                        first_cut =
                            "'" + word + "' in '" + line.text + "' at " + std::to_string(frames[n].seconds) + " s";
                    }
                }
                word.clear();
            }
        }
        with_text += read ? 1 : 0;
        with_cut += read && cut ? 1 : 0;
    }
    ASSERT_GT(with_text, 0);
    const double whole = 1.0 - static_cast<double>(with_cut) / with_text;
    std::printf("text: %d frames of %zu show text, %d of them a cut word\n", with_text, frames.size(), with_cut);
    EXPECT_GE(whole, 0.95) << "goal: at least 95 % of the frames that show text show no cut word; the first: "
                           << first_cut;
}

// The mean relative luminance of every frame of the demo at 50 frames a second, in the gentle mode or not.
std::vector<double> frame_means(bool gentle)
{
    const std::string out = make_folder();
    std::vector<std::string> args = {"--data", LV_DATA_DIR, "--png", out, "--jobs", "4"};
    if (gentle) {
        args.push_back("--gentle");
    }
    const ToolRun run = run_lv_capture(args);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<double> means;
    for (uint32_t n = 0; std::filesystem::exists(frame_path(out, n)); n++) {
        const Png png = read_png(frame_path(out, n));
        std::vector<size_t> count(256);
        for (uint8_t i : png.pixels) {
            count[i]++;
        }
        double sum = 0;
        for (size_t i = 0; i < 256 && 3 * i + 2 < png.palette.size(); i++) {
            double linear[3];
            for (int c = 0; c < 3; c++) {
                double v = png.palette[3 * i + static_cast<size_t>(c)] / 255.0;
                linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            }
            sum += static_cast<double>(count[i]) * (0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]);
        }
        means.push_back(sum / static_cast<double>(png.pixels.size()));
        std::filesystem::remove(frame_path(out, n));
    }
    return means;
}

struct FlashRises {
    std::vector<double> rise;  // each flash's: the brightest of its first three frames over the frame before it
    double ordinary;           // the 99th percentile of the change between frames away from any flash
};

FlashRises flash_rises(const std::vector<double>& means)
{
    const FlashMap flashes = flash_starts(fade_schedule);
    std::vector<bool> near(means.size());
    std::vector<size_t> starts;
    for (int order = 0; order < SONG_ORDERS; order++) {
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            if (flashes[static_cast<size_t>(order)][static_cast<size_t>(row)] != Flash::NONE) {
                // 0.12 s a row, 50 frames a second.
                const auto start = static_cast<size_t>(std::lround((order * ROWS_PER_ORDER + row) * 6.0));
                starts.push_back(start);
                for (size_t f = start == 0 ? 0 : start - 1; f < start + 20 && f < near.size(); f++) {
                    near[f] = true;
                }
            }
        }
    }
    FlashRises r{};
    std::vector<double> changes;
    for (size_t f = 1; f < means.size(); f++) {
        if (!near[f] && !near[f - 1]) {
            changes.push_back(std::fabs(means[f] - means[f - 1]));
        }
    }
    std::sort(changes.begin(), changes.end());
    r.ordinary = changes.empty() ? 0 : changes[changes.size() * 99 / 100];
    for (size_t start : starts) {
        if (start >= 1 && start + 2 < means.size()) {
            r.rise.push_back(std::max({means[start], means[start + 1], means[start + 2]}) - means[start - 1]);
        }
    }
    return r;
}

// Every flash that stands out from the pictures' own frame-to-frame change in the full mode does so in the gentle
// one too (a light flash a row after a heavy one starts under the heavy one's tail in both).
TEST(GentleMode, EveryFlashStillStandsOutFromTheMotion)
{
    const FlashRises full = flash_rises(frame_means(false));
    const FlashRises gentle = flash_rises(frame_means(true));
    ASSERT_EQ(full.rise.size(), gentle.rise.size());
    ASSERT_GT(full.rise.size(), 100u);
    int shown = 0;
    int lost = 0;
    for (size_t i = 0; i < full.rise.size(); i++) {
        if (full.rise[i] > full.ordinary) {
            shown++;
            lost += gentle.rise[i] > gentle.ordinary ? 0 : 1;
        }
    }
    std::printf("gentle: %d of the %d flashes that stand out in the full mode do not in the gentle one\n", lost, shown);
    EXPECT_GT(shown, 100);
    EXPECT_EQ(lost, 0)
        << "goal: every gentle flash above the 99th percentile of the frame mean's change away from flashes";
}

}  // namespace
