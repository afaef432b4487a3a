// An XM module's claims held to the format before libopenmpt sees them: each field past its limit, and a
// header whose patterns claim far more cells than the file holds (the pattern bomb), refused with its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/module_player.h"
#include "platform/xm_limits.h"
#include "tests/platform/small_module.h"

namespace {

// Hands the bytes and their length to xm_problem and returns its verdict as text: an empty string
// when the module is accepted, otherwise the reason for refusing it. Nothing is written to disk,
// so the cases in the table below test the check on its own.
std::string problem_of(const std::vector<uint8_t>& bytes)
{
    return xm_problem(bytes.data(), bytes.size());
}

// Where the instrument starts in a default small_module: after the 60 and 276 bytes of header come
// a 9-byte pattern header and 4 packed bytes (2 rows of 2 channels), so 349. It holds only while
// the module has that one pattern of two rows.
constexpr size_t INSTRUMENT = 60 + 276 + 9 + 4;

// `count` empty patterns of 256 rows after the first, on 32 channels: no byte of the file backs their cells.
void add_empty_patterns(std::vector<uint8_t>& module, uint32_t count)
{
    // The channel count applies to the first pattern too: its 2 rows now claim 64 cells instead of
    // 4.
    put16(module, 68, 32);
    put16(module, 70, 1 + count);
    // Bytes 7 and 8, the packed size, stay zero, so each added pattern is 9 bytes long yet claims
    // 256 * 32 = 8192 cells.
    std::vector<uint8_t> empty(9, 0);
    put32(empty, 0, 9);
    put16(empty, 5, 256);
    for (uint32_t i = 0; i < count; i++) {
        // Goes in between the first pattern's data and the instrument, which moves back 9 bytes
        // each time. With nine added, the file grows from 656 to 737 bytes and claims 64 + 9 *
        // 8192 = 73792 cells.
        module.insert(module.begin() + INSTRUMENT, empty.begin(), empty.end());
    }
}

TEST(XmLimits, EachClaimPastTheFormatIsRefusedWithItsReason)
{
    const struct {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*change)(std::vector<uint8_t>&);
        // The exact reason expected, or empty where the module must be accepted.
        std::string says;
    } cases[] = {
        {"a module within the limits", [](std::vector<uint8_t>&) {}, ""},
        {"another format", [](std::vector<uint8_t>& m) { m[0] = 'X'; },
         "not an XM module (it does not start with \"Extended Module: \")"},
        {"an old version", [](std::vector<uint8_t>& m) { put16(m, 58, 0x0103); },
         "an XM module of a version before 1.04, whose layout the demo does not read"},
        {"the pattern bomb", [](std::vector<uint8_t>& m) { put16(m, 70, 65535); },
         "its header claims 65535 patterns, and an XM module has at most 256"},
        {"64 channels", [](std::vector<uint8_t>& m) { put16(m, 68, 64); },
         "its header claims 64 channels, and an XM module has at most 32"},
        {"200 instruments", [](std::vector<uint8_t>& m) { put16(m, 72, 200); },
         "its header claims 200 instruments, and an XM module has at most 128"},
        {"255 orders", [](std::vector<uint8_t>& m) { put16(m, 64, 255); }, ""},
        {"256 orders", [](std::vector<uint8_t>& m) { put16(m, 64, 256); }, ""},
        {"257 orders", [](std::vector<uint8_t>& m) { put16(m, 64, 257); },
         "its header claims 257 orders, and an XM module has at most 256"},
        {"no channels", [](std::vector<uint8_t>& m) { put16(m, 68, 0); }, "its header claims no channels"},
        {"one channel", [](std::vector<uint8_t>& m) { put16(m, 68, 1); }, ""},
        {"32 channels", [](std::vector<uint8_t>& m) { put16(m, 68, 32); }, ""},
        {"33 channels", [](std::vector<uint8_t>& m) { put16(m, 68, 33); },
         "its header claims 33 channels, and an XM module has at most 32"},
        {"a pattern of no rows", [](std::vector<uint8_t>& m) { put16(m, 60 + 276 + 5, 0); },
         "pattern 0 claims 0 rows, and a pattern has 1 to 256"},
        {"a pattern of one row", [](std::vector<uint8_t>& m) { put16(m, 60 + 276 + 5, 1); }, ""},
        {"a pattern of 256 rows", [](std::vector<uint8_t>& m) { put16(m, 60 + 276 + 5, 256); }, ""},
        {"a pattern of 257 rows", [](std::vector<uint8_t>& m) { put16(m, 60 + 276 + 5, 257); },
         "pattern 0 claims 257 rows, and a pattern has 1 to 256"},
        {"an empty pattern, its data left out",
         [](std::vector<uint8_t>& m) {
             // The four packed bytes have to go along with the size that counts them, or the
             // instrument would no longer start right where the pattern ends.
             m.erase(m.begin() + 60 + 276 + 9, m.begin() + 60 + 276 + 9 + 4);
             put16(m, 60 + 276 + 7, 0);
         },
         ""},
        {"a pattern past the end", [](std::vector<uint8_t>& m) { put16(m, 60 + 276 + 7, 60000); },
         "pattern 0's data lies past the end of the file"},
        {"empty patterns far larger than the file",
         [](std::vector<uint8_t>& m) {
             // Keeps only the header, so the patterns appended below are all that follows it: 336
             // + 256 * 9 = 2640 bytes.
             m.resize(60 + 276);
             put16(m, 68, 32);
             put16(m, 70, 256);
             // The instrument was cut off with the rest, so the header must not claim one.
             put16(m, 72, 0);
             for (int i = 0; i < 256; i++) {
                 append_pattern(m, 256, 0);
             }
         },
         "its 256 patterns claim 2097152 cells, far more than its 2640 bytes can fill"},
        // Eight empty patterns of the largest size may go beyond the file's bytes, a ninth may not.
        {"eight empty patterns of 256 rows of 32 channels", [](std::vector<uint8_t>& m) { add_empty_patterns(m, 8); },
         ""},
        {"nine empty patterns of 256 rows of 32 channels", [](std::vector<uint8_t>& m) { add_empty_patterns(m, 9); },
         "its 10 patterns claim 73792 cells, far more than its 737 bytes can fill"},
        {"17 samples", [](std::vector<uint8_t>& m) { put16(m, INSTRUMENT + 27, 17); },
         "instrument 1 claims 17 samples, and an instrument has at most 16"},
        {"a sample past the end", [](std::vector<uint8_t>& m) { put32(m, INSTRUMENT + 263, 1 << 30); },
         "instrument 1's samples claim 1073741824 bytes, more than the file holds"},
    };
    for (const auto& c : cases) {
        // Each case changes a fresh module, so no change carries over into the next.
        std::vector<uint8_t> module = small_module();
        c.change(module);
        EXPECT_EQ(problem_of(module), c.says) << c.what;
    }
}

// The bomb as the demo and lv-capture meet it: module_open refuses it before libopenmpt allocates anything.
TEST(XmLimits, ThePlayerRefusesTheBombAndPlaysTheSmallModule)
{
    // mkdtemp writes the folder's real name over the six X's, so the string must be writable and
    // end in them.
    std::string folder = (std::filesystem::temp_directory_path() / "lv-xm-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/lv.xm";
    // The accepted module goes first, then the bomb overwrites it at the same path.
    for (const bool bomb : {false, true}) {
        std::vector<uint8_t> module = small_module();
        if (bomb) {
            put16(module, 70, 65535);
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(module.data(), 1, module.size(), file);
        // Closing flushes the buffered bytes, so module_open reads the whole file.
        std::fclose(file);
        std::string why;
        openmpt_module* opened = module_open(path.c_str(), &why);
        EXPECT_EQ(opened != nullptr, !bomb) << why;
        EXPECT_EQ(why, bomb ? "its header claims 65535 patterns, and an XM module has at most 256" : "");
        module_close(opened);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
