// lv-pack's four commands, run as a program on archives and files built in the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "assets/archive.h"
#include "assets/archive_format.h"
#include "tests/assets/asset_fixture.h"
#include "tests/tools/small_disk.h"
#include "tools/common/tga_writer.h"

namespace {

namespace fs = std::filesystem;

// Runs the lv-pack program through the shell and checks its exit status, its exact messages and
// the files it leaves. lv_pack sends both output streams to files and returns them in a Result.
// Most inputs are archives made in memory by build_archive; set_entry_size or a direct byte patch
// then gives them what that builder would not write. Paths are mostly relative, so the test and
// the program must share one working directory. Tests that loop over cases clear the earlier
// output first, so each check is about its own run.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// A file that can't be opened reads as an empty string, so a caller that must tell a missing file
// from an empty one has to ask fs::exists.
std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::string text = read_text(path);
    return {text.begin(), text.end()};
}

// args after the program's path; or, with program false, the whole command.
Result lv_pack(const std::string& args, bool program = true)
{
    // The string goes to the shell as it stands, so a test must quote a name the shell might
    // alter. Commands that put something in front of the program, such as timeout, pass program as
    // false.
    std::string command = program ? std::string(LV_PACK) + " " + args : args;
    int raw = std::system((command + " >out.txt 2>err.txt").c_str());
    // A status of -1 means the shell did not exit normally, which matches neither the 0 nor the 1
    // that the tests expect. Both output files are overwritten by the next run, so they are read
    // here.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_text("out.txt"), read_text("err.txt")};
}

// Splits at any run of white space, so a test of a table does not depend on its column widths.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Counts newline characters: a last line without one is not counted, and empty output gives 0.
int lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// GoogleTest constructs the fixture anew for each test, so each one has a ScratchDir of its own.
struct LvPackTest : testing::Test {
    ScratchDir dir;
};

TEST_F(LvPackTest, CreateListAndExtractRoundTripADirectory)
{
    fs::create_directory("in");
    // The names mix cases and carry a folder: the archive must store them in upper case without
    // the folder. The empty file checks that an entry of no bytes survives the round trip.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs = {
        {"in/Pic1.tga", encode_tga_mapped(4, 3, pattern(4, 3, 1))},
        {"in/empty", {}},
        {"in/coltab.dat", pattern(256, 256, 2)},
    };
    std::string names;
    for (const auto& [path, bytes] : inputs) {
        write_bytes(path, bytes);
        names += " " + path;
    }
    ASSERT_EQ(lv_pack("create lv.dat" + names).status, 0);

    Result list = lv_pack("list lv.dat");
    EXPECT_EQ(list.status, 0) << list.err;
    // PIC1.TGA takes an 18-byte header, a palette of 256 x 3 bytes and 4 x 3 pixels: 18 + 768 + 12
    // = 798. EMPTY adds nothing, so COLTAB.DAT starts at 798 too, and its size is 256 x 256 =
    // 65536.
    EXPECT_EQ(words(list.out), (std::vector<std::string>{"NAME", "OFFSET", "SIZE", "PIC1.TGA", "0", "798", "EMPTY",
                                                         "798", "0", "COLTAB.DAT", "798", "65536"}));

    Result extract = lv_pack("extract lv.dat -C out --png");
    ASSERT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(read_bytes("out/PIC1.TGA"), inputs[0].second);
    EXPECT_EQ(read_bytes("out/EMPTY"), inputs[1].second);
    EXPECT_EQ(read_bytes("out/COLTAB.DAT"), inputs[2].second);
    std::vector<uint8_t> png = read_bytes("out/PIC1.png");
    // An assertion that ends the test, because the checks below index up to byte 23. A PNG has 8
    // signature bytes, then the length and type of IHDR, then width at 16 to 19 and height at 20
    // to 23, high byte first; for small pictures the last byte of each is the whole value.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(png[19], 4);  // IHDR width
    EXPECT_EQ(png[23], 3);  // IHDR height

    // Without this, files of the first extraction would still be there and the two checks for
    // absence below would fail.
    fs::remove_all("out");
    // Entries asked for by name are matched whatever their case and order. Without --png no PNG
    // may appear.
    ASSERT_EQ(lv_pack("extract lv.dat empty pic1.tga -C out").status, 0);
    EXPECT_TRUE(fs::exists("out/EMPTY"));
    EXPECT_TRUE(fs::exists("out/PIC1.TGA"));
    EXPECT_FALSE(fs::exists("out/COLTAB.DAT"));
    EXPECT_FALSE(fs::exists("out/PIC1.png"));
}

// Names of 12 characters and 255 entries are the most an archive holds; one more of either is refused.
TEST_F(LvPackTest, CreateRefusesNamesTheDemoCouldNotLookUp)
{
    write_bytes("ok.bin", {1});
    fs::create_directory("sub");
    write_bytes("sub/ok.bin", {2});
    write_bytes("abcdefgh.tga", {3});
    write_bytes("abcdefghi.tga", {3});
    // The accented letters take two bytes each in UTF-8, so the name is 9 bytes long: it passes
    // the length limit and is refused for its characters alone.
    write_bytes("\xC3\xA9t\xC3\xA9.tga", {4});
    fs::create_directory("many");
    std::string files255;
    for (int i = 0; i < 255; i++) {
        write_bytes("many/" + std::to_string(i), {});
        files255 += " many/" + std::to_string(i);
    }
    // Each refusal must be the whole of stderr, so a second message, or a changed word, fails the
    // case.
    const struct {
        std::string files;
        const char* says;  // all of stderr; empty when accepted
    } cases[] = {
        {"abcdefgh.tga", ""},
        {files255, ""},
        {"abcdefghi.tga", "lv-pack: abcdefghi.tga: entry name 'ABCDEFGHI.TGA': longer than 12 characters\n"},
        {files255 + " ok.bin", "lv-pack: an archive holds at most 255 entries, 256 given\n"},
        {"'\xC3\xA9t\xC3\xA9.tga'",
         "lv-pack: \xC3\xA9t\xC3\xA9.tga: entry name '\xC3\xA9T\xC3\xA9.TGA': not plain printable ASCII\n"},
        {"ok.bin sub/ok.bin",
         "lv-pack: sub/ok.bin: entry name 'OK.BIN': given twice (the demo would only ever find the first)\n"},
        {"missing.bin", "lv-pack: missing.bin: No such file or directory\n"},
        {"sub", "lv-pack: sub: not a regular file but a directory\n"},
    };
    for (const auto& c : cases) {
        // The cases with 255 files have very long lists; 40 characters are enough to recognise one
        // in a failure message.
        const std::string shown = c.files.substr(0, 40);
        // An archive left by an accepted case would make the existence check below fail for the
        // next refused one.
        fs::remove("lv.dat");
        Result run = lv_pack("create lv.dat " + c.files);
        EXPECT_EQ(run.err, c.says) << shown;
        EXPECT_EQ(run.status, *c.says == '\0' ? 0 : 1) << shown;
        EXPECT_EQ(fs::exists("lv.dat"), *c.says == '\0') << shown;
        if (*c.says == '\0') {
            // What create wrote, list reads: 255 empty entries too.
            Result list = lv_pack("list lv.dat");
            EXPECT_EQ(list.status, 0) << shown << ": " << list.err;
            // One heading line and one line per entry: 255 files give 256 lines.
            EXPECT_EQ(lines(list.out), 1 + static_cast<int>(words(c.files).size())) << shown;
        }
    }
}

// Garbage whose last byte announces 200 entries, a directory that fits the file and claims far more than it.
std::vector<uint8_t> garbage()
{
    std::vector<uint8_t> bytes(5000);
    // A fixed seed makes the same bytes on every run. The arithmetic is unsigned and wraps at 32
    // bits; the bytes come from bit 16 upwards because the low bits of such a generator repeat
    // after few steps.
    uint32_t state = 12345;
    for (uint8_t& b : bytes) {
        state = state * 1103515245 + 12345;
        b = static_cast<uint8_t>(state >> 16);
    }
    // The count byte is stored masked, so 200 is masked too. With 17 bytes an entry the directory
    // takes 200 x 17 + 1 = 3401 of the 5000 bytes, so the file is long enough and only the claimed
    // sizes can give it away.
    bytes.back() = static_cast<uint8_t>(200 ^ ARCHIVE_NAME_MASK);
    return bytes;
}

TEST_F(LvPackTest, ListAndCheckSayOnceThatSomethingIsNotAnArchive)
{
    // Two data bytes, two entries of 17 bytes and the count byte make 37. Without the first 3
    // there are 34, one fewer than the 35 the directory needs; the count byte at the end is intact
    // and still says 2.
    std::vector<uint8_t> cut = build_archive({{"A", {1}}, {"B", {2}}});
    cut.erase(cut.begin(), cut.begin() + 3);
    write_bytes("short.dat", cut);
    std::vector<uint8_t> overrun = build_archive({{"A", {1}}, {"B", {2}}});
    // Entry 1 is B, counting from 0. The claims become 1 + 50 = 51 bytes against the 2 that are
    // there.
    set_entry_size(overrun, 1, 50);
    write_bytes("overrun.dat", overrun);
    write_bytes("garbage.dat", garbage());
    fs::create_directory("folder.dat");
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
    // does. The program has to notice the file type instead of waiting.
    ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"short.dat", "short.dat: the directory does not fit the file: 34 bytes can't hold the entries"},
        {"overrun.dat",
         "overrun.dat: not an archive of the demo's layout, or a damaged one: its 2 entries claim 51 "
         "bytes, but only 2 lie in front of its directory (entry 2, B, runs past it)"},
        {"garbage.dat", "garbage.dat: not an archive of the demo's layout, or a damaged one: its 200 entries claim"},
        {"folder.dat", "folder.dat: can't open: not a regular file but a directory"},
        {"fifo.dat", "fifo.dat: can't open: not a regular file but a FIFO"},
    };
    for (const char* command : {"list", "check"}) {
        for (const auto& [file, says] : cases) {
            // Should the program hang, timeout ends it after 20 seconds with status 124, so the
            // case fails and the test run goes on.
            Result run = lv_pack(std::string("timeout 20 ") + LV_PACK + " " + command + " " + file, false);
            EXPECT_EQ(run.status, 1) << command << " " << file;
            EXPECT_EQ(run.out, "") << command << " " << file;
            EXPECT_EQ(lines(run.err), 1) << command << " " << file << ": " << run.err;
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. The garbage case leaves its claimed total out of the expected text.
            EXPECT_EQ(run.err.rfind(std::string("lv-pack: ") + says, 0), 0u) << run.err;
        }
    }
}

// What extract could not write is said, in full, and the status is 1; the rest is written.
TEST_F(LvPackTest, ExtractSaysWhatItDidNotWriteAndExitsOne)
{
    // The smallest true-colour TGA: an 18-byte header and one pixel of 3 bytes. Byte 2 is the
    // image type, 12 and 14 the low bytes of width and height, 16 the bits per pixel.
    std::vector<uint8_t> true_colour(18 + 3, 0);
    true_colour[2] = 2;
    true_colour[12] = true_colour[14] = 1;
    true_colour[16] = 24;
    const struct {
        const char* what;
        std::vector<ArchiveFile> entries;
        uint32_t last_size;  // the last entry's size as its directory claims it; 0 for its real one
        std::string options;
        std::string says;
        std::vector<std::string> written;
    } cases[] = {
        {"names that would leave the folder",
         {{"../ESCAPE", {1}}, {"..", {2}}, {"A/B", {3}}, {"FINE", {4}}},
         0,
         "",
         "lv-pack: ../ESCAPE: not a plain file name, not written\nlv-pack: ..: not a plain file name, not written\n"
         "lv-pack: A/B: not a plain file name, not written\n",
         {"FINE"}},
        {"a name given twice",
         {{"A", {1}}, {"A", {2}}},
         0,
         "",
         "lv-pack: A: a later entry of the same name, skipped\n",
         {"A"}},
        {"an entry cut short",
         {{"A", {1}}, {"B", {2}}},
         50,
         "",
         "lv-pack: B: cut short: the archive holds 1 of its 50 bytes: not written\n",
         {"A"}},
        {"a name not in the archive", {{"A", {1}}}, 0, "b", "lv-pack: lv.dat: b: not in the archive\n", {}},
        {"no PNG of a true-colour picture",
         {{"RGB.TGA", true_colour}},
         0,
         "--png",
         "lv-pack: RGB.TGA: true-colour (type 2), which the demo does not draw as a picture: no PNG\n",
         {"RGB.TGA"}},
        {"no PNG of an empty picture",
         {{"EMPTY.TGA", encode_tga_gray(0, 0, {})}},
         0,
         "--png",
         "lv-pack: EMPTY.TGA: an empty picture: no PNG\n",
         {"EMPTY.TGA"}},
    };
    for (const auto& c : cases) {
        fs::remove_all("out");
        std::vector<uint8_t> archive = build_archive(c.entries);
        if (c.last_size != 0) {
            // Only the directory's claim changes; the data stays as built. Unlike list and check,
            // extract does not refuse such an archive as a whole: A is still written and only B is
            // left out.
            set_entry_size(archive, static_cast<int>(c.entries.size()) - 1, c.last_size);
        }
        write_bytes("lv.dat", archive);
        Result run = lv_pack("extract lv.dat " + c.options + " -C out");
        EXPECT_EQ(run.err, c.says) << c.what;
        EXPECT_EQ(run.status, 1) << c.what;
        // The folder is created only when there is something to put in it, so a run that writes no
        // file must leave no out/ either.
        EXPECT_EQ(fs::exists("out"), !c.written.empty()) << c.what << ": a folder for nothing";
        EXPECT_EQ(fs::exists("out") ? names_in("out") : std::vector<std::string>{}, c.written) << c.what;
        // This is where out/../ESCAPE would land if the entry's name were joined to the folder
        // unchecked.
        EXPECT_FALSE(fs::exists("ESCAPE")) << c.what;
        for (const std::string& name : c.written) {
            // find_if stops at the first match, so for the name given twice the file must hold {1}
            // and not {2}.
            const auto first = std::find_if(c.entries.begin(), c.entries.end(),
                                            [&](const ArchiveFile& entry) { return entry.name == name; });
            EXPECT_EQ(read_bytes("out/" + name), first->bytes) << c.what << ": the first entry named " << name;
        }
    }
}

// Nothing an extraction writes may be incomplete, be the archive it reads, or be written twice: a cut entry
// writes nothing (an earlier file stays), and the other two refuse the whole extraction before any file.
TEST_F(LvPackTest, ExtractWritesNothingCutNothingOverTheArchiveAndNoNameTwice)
{
    const std::vector<uint8_t> picture = encode_tga_gray(2, 2, {1, 2, 3, 4});
    std::vector<uint8_t> cut = build_archive({{"A", {1}}, {"CUT", {1, 2, 3}}});
    set_entry_size(cut, 1, 10);
    std::vector<uint8_t> colliding = build_archive({{"X.TGA", picture}, {"X.PNG", {5}}});
    // build_archive refuses lower-case letters, so the entry is built as X.PNG and characters 2 to
    // 4 are overwritten in the finished directory, masked as the others are. With --png, X.TGA
    // would then produce the very name X.png that the archive also stores.
    for (size_t i = 2; i < 5; i++) {  // stored as "X.png"
        colliding[directory_entry_at(colliding, 1) + i] = static_cast<uint8_t>("X.png"[i] ^ ARCHIVE_NAME_MASK);
    }
    const struct {
        std::vector<uint8_t> archive;
        const char* args;  // after "extract ARCHIVE"
        std::string says;
        std::vector<std::string> left;  // in out/ afterwards, beside the archive and "CUT", an earlier file
    } cases[] = {
        {cut,
         "-C out",
         "lv-pack: CUT: cut short: the archive holds 3 of its 10 bytes: not written\n",
         {"A", "CUT", "LV.DAT"}},
        {build_archive({{"A", {1}}, {"LV.DAT", {2}}}),
         "-C out",
         "lv-pack: LV.DAT: out/LV.DAT is the archive being read: nothing written\n",
         {"CUT", "LV.DAT"}},
        {colliding,
         "-C out --png",
         "lv-pack: X.TGA and X.png would both be written as out/X.png: nothing written\n",
         {"CUT", "LV.DAT"}},
    };
    for (const auto& c : cases) {
        fs::remove_all("out");
        fs::create_directory("out");
        // The archive lies in the folder it is extracted to, so that an entry called LV.DAT would
        // replace the file being read.
        write_bytes("out/LV.DAT", c.archive);
        write_bytes("out/CUT", {9, 9});
        const Result run = lv_pack(std::string("extract out/LV.DAT ") + c.args);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_EQ(run.err, c.says);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator("out")) {
            left.push_back(entry.path().filename().string());
        }
        // A directory_iterator gives names in no particular order; the expected lists are sorted.
        std::sort(left.begin(), left.end());
        // In the second case A comes before LV.DAT in the archive and yet must be missing: the
        // conflict has to be found before the first write.
        EXPECT_EQ(left, c.left) << c.says;
        EXPECT_EQ(read_bytes("out/LV.DAT"), c.archive) << c.says;
        // For the cut archive this shows that the old file was neither replaced by the 3 bytes
        // present nor truncated.
        EXPECT_EQ(read_bytes("out/CUT"), (std::vector<uint8_t>{9, 9})) << c.says;
    }
}

TEST_F(LvPackTest, ExtractReplacesALinkPlantedInItsDirectoryWithoutFollowingIt)
{
    fs::create_directory("out");
    write_bytes("precious", {9, 9});
    // The target is absolute because a relative one would be looked up from out/, where there is
    // no such file, and the links would dangle.
    fs::create_symlink(fs::absolute("precious"), "out/PIC1.TGA");
    fs::create_symlink(fs::absolute("precious"), "out/PIC1.png");
    std::vector<uint8_t> picture = encode_tga_gray(2, 2, {1, 2, 3, 4});
    write_bytes("lv.dat", build_archive({{"PIC1.TGA", picture}}));
    Result run = lv_pack("extract lv.dat -C out --png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes("precious"), (std::vector<uint8_t>{9, 9}));
    // Reading a path follows links, so a right content alone would not show that the link is gone;
    // is_symlink looks at the path itself.
    EXPECT_FALSE(fs::is_symlink("out/PIC1.TGA"));
    EXPECT_FALSE(fs::is_symlink("out/PIC1.png"));
    EXPECT_EQ(read_bytes("out/PIC1.TGA"), picture);
}

// Sizes are known before anything is read: an entry over 4 GiB, or one that would start past the 2 GiB the
// demo's offsets reach, is refused at once, nothing written (the files are sparse: reading them would take long).
TEST_F(LvPackTest, CreateRefusesWhatTheDemoCouldNeverReadBeforeReadingIt)
{
    const struct {
        // The shifts are done in uintmax_t because 5 << 30 does not fit a 32-bit int. In the
        // second case the first file, 2^31 bytes, is within an entry's limit; only the byte after
        // it starts too far.
        std::vector<std::pair<std::string, uintmax_t>> files;
        std::string says;
    } cases[] = {
        {{{"huge", uintmax_t{5} << 30}}, "lv-pack: huge: 5368709120 bytes, more than the 4 GiB an entry can hold\n"},
        {{{"first", uintmax_t{1} << 31}, {"second", 1}},
         "lv-pack: second: it would start at byte 2147483648, past the 2 GiB (2^31 bytes) that the demo's 32-bit "
         "offsets reach\n"},
    };
    for (const auto& c : cases) {
        std::string names;
        for (const auto& [name, size] : c.files) {
            write_bytes(name, {});
            // Growing an empty file gives it its size without writing any data.
            fs::resize_file(name, size);
            names += " " + name;
        }
        const Result run = lv_pack("create lv.dat" + names);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_EQ(run.err, c.says);
        EXPECT_FALSE(fs::exists("lv.dat"));
    }
}

TEST_F(LvPackTest, CreateOntoAFullDiskKeepsTheArchiveThatWasThere)
{
    SmallDisk disk(256 * 1024);
    if (disk.path.empty()) {
        GTEST_SKIP() << disk.why_not;
    }
    const std::string archive = disk.path + "/lv.dat";
    const std::vector<uint8_t> earlier = build_archive({{"A", {1, 2, 3}}});
    write_bytes(archive, earlier);
    // The earlier archive has to be written before this, while there is still room for it.
    fill_disk(disk.path);
    // Written outside the small disk, and at 300 KiB larger than all of its 256 KiB, so the new
    // archive can't fit there.
    write_bytes("big.bin", std::vector<uint8_t>(300 * 1024, 7));
    Result run = lv_pack("create " + archive + " big.bin");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lv-pack: " + archive + ": No space left on device\n");
    EXPECT_EQ(read_bytes(archive), earlier);
    // The two files are lv.dat and the filler; a third would be a partly written replacement left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.path), fs::directory_iterator()), 2) << "no temporary left";
}

// An 18-byte header may declare 16384 x 16384 and its entry claim that much: the PNG is refused, as start-up
// refuses the entry, before anything that size is allocated.
TEST_F(LvPackTest, ExtractMakesNoPngOfAnEntryClaimingMoreThanTheArchiveHolds)
{
    std::vector<uint8_t> header(18, 0);
    header[2] = 3;
    // Bytes 13 and 15 are the high bytes of width and height, so 0x40 there means 0x4000 = 16384.
    // With one byte a pixel the picture takes 16384 x 16384 = 268435456 bytes, which is also the
    // size claimed below.
    header[13] = header[15] = 0x40;  // 16384 x 16384
    header[16] = 8;
    std::vector<uint8_t> archive = build_archive({{"HUGE.TGA", header}});
    set_entry_size(archive, 0, 16384u * 16384u);
    write_bytes("lv.dat", archive);
    Result run = lv_pack("extract lv.dat -C out --png");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("HUGE.TGA: no PNG: its 268435456 bytes run more than 65536 bytes past the archive's data"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists("out/HUGE.png"));
}

TEST_F(LvPackTest, CheckPassesTheFullSetAndListsEachProblem)
{
    std::vector<ArchiveFile> files = asset_set_files(smallest_accepted);
    write_bytes("good.dat", build_archive(files));
    Result good = lv_pack("check good.dat");
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    // A good archive gets a single line, so no entry is complained about.
    EXPECT_EQ(lines(good.out), 1);

    std::vector<uint8_t> rle(18, 0);
    // Type 10 is run-length encoded true-colour; a bare header is enough, since the type alone
    // must be refused.
    rle[2] = 10;
    // Four entries are spoiled, each in its own way: one missing, one of the wrong size, one a
    // column narrower than 256, one of the wrong type. Four lines of output then mean one for each
    // and none for the entries left alone.
    files = without(files, "PIC3.TGA");
    files = replaced(files, "COLTAB.DAT", std::vector<uint8_t>(100));
    files = replaced(files, "MAPPER.TGA", encode_tga_gray(255, 256, std::vector<uint8_t>(255 * 256)));
    files = replaced(files, "LINES1.TGA", rle);
    write_bytes("bad.dat", build_archive(files));
    Result bad = lv_pack("check bad.dat");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(lines(bad.out), 4) << bad.out;
    for (const char* name :
         {"COLTAB.DAT: 100 bytes", "PIC3.TGA: not in", "MAPPER.TGA: 255 x 256", "LINES1.TGA: image type 10"}) {
        EXPECT_NE(bad.out.find(name), std::string::npos) << name << "\n" << bad.out;
    }
}

// Start-up would read such pictures on into what follows their entries: check fails them.
TEST_F(LvPackTest, CheckFailsAPictureItsEntryDoesNotHold)
{
    std::vector<ArchiveFile> files = asset_set_files(smallest_accepted);
    std::vector<ArchiveFile> short_pictures;
    // Each file is copied, so that files stays whole for the two archives built from it further
    // down.
    for (ArchiveFile file : files) {
        if (file.name != "COLTAB.DAT") {
            // One byte less than a TGA header. Width and height, in bytes 12 to 15, are still
            // there, which is how the message can name a 5 x 3 picture needing 18 + 15 = 33 bytes.
            file.bytes.resize(17);
        }
        short_pictures.push_back(file);
    }
    write_bytes("short.dat", build_archive(short_pictures));
    Result run = lv_pack("check short.dat");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.out), ASSET_IMAGE_COUNT) << run.out;
    EXPECT_NE(run.out.find("PIC2.TGA: its 17 bytes hold only part of its 5 x 3 picture, which takes 33: the demo "
                           "would read the rest from what follows the entry"),
              std::string::npos)
        << run.out;

    // A mapped 5 x 3 picture takes 18 + 768 + 15 = 801 bytes; dropping the last pixel leaves 800,
    // the smallest possible shortfall.
    std::vector<uint8_t> mapped = encode_tga_mapped(5, 3, pattern(5, 3, 1));
    mapped.pop_back();
    write_bytes("cut.dat", build_archive(replaced(files, "PIC1.TGA", mapped)));
    run = lv_pack("check cut.dat");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "PIC1.TGA: its 800 bytes hold only part of its 5 x 3 picture, which takes 801: the demo would "
              "read the rest from what follows the entry\n");

    // A true-colour picture decodes whole, and start-up would show its bytes as noise.
    std::vector<uint8_t> true_colour(18 + 5 * 3 * 3, 0x40);
    // The constructor filled the header with 0x40 too. It is cleared before its fields are set, or
    // the ID length and colour-map fields would hold stray values.
    std::fill(true_colour.begin(), true_colour.begin() + 18, 0);
    true_colour[2] = 2;
    true_colour[12] = 5;
    true_colour[14] = 3;
    true_colour[16] = 24;
    write_bytes("rgb.dat", build_archive(replaced(files, "PIC1.TGA", true_colour)));
    run = lv_pack("check rgb.dat");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "PIC1.TGA: true-colour (type 2), which the demo draws as noise: it needs a gray (type 3) or "
              "colour-mapped (type 1) picture of 8 bits a pixel\n");
}

}  // namespace
