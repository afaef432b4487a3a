// The three tools' command lines as one table: help and version, the one form of a usage error, and file errors
// that name the user's file and the system's reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/version.h"
#include "tests/emulation.h"
#include "tests/tools/lv-capture/capture_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* name;
    const char* path;
};

const Tool TOOLS[] = {{"lv-gen", LV_GEN_PATH}, {"lv-pack", LV_PACK_PATH}, {"lv-capture", LV_CAPTURE_PATH}};

// The failure recorded for an unknown name doesn't stop the test, since GoogleTest's fatal checks
// can't be used in a function that returns a value; the empty path then goes on to run_program.
const char* path_of(const std::string& name)
{
    for (const Tool& tool : TOOLS) {
        if (name == tool.name) {
            return tool.path;
        }
    }
    ADD_FAILURE() << name;
    return "";
}

// Each argument stays an element of its own, so an empty one or one with a space in it, such as
// "ti tle=x", is not split or lost here. in_folder puts the test's folder in place of OUT.
ToolRun run(const std::string& tool, const std::vector<std::string>& args, const std::string& folder)
{
    std::vector<std::string> argv = {path_of(tool)};
    for (const std::string& arg : args) {
        argv.push_back(in_folder(arg, folder));
    }
    return run_program(argv);
}

// For failure messages only. OUT is left as the table writes it, and nothing is quoted, so an
// empty argument shows as a bare space.
std::string command_of(const std::string& tool, const std::vector<std::string>& args)
{
    std::string text = tool;
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
}

// A help that a terminal of 80 columns shows without wrapping a line.
void expect_fits_a_terminal(const std::string& help, const std::string& command)
{
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Exactly 80 still fits. The size counts bytes, so a character outside ASCII would count
        // more than once.
        EXPECT_LE(line.size(), 80u) << command << ": " << line;
    }
}

TEST(ToolCommandLine, HelpAndVersionGoToStdoutAndSucceed)
{
    const std::string folder = make_folder();
    for (const Tool& tool : TOOLS) {
        for (const char* option : {"-h", "--help"}) {
            const ToolRun help = run(tool.name, {option}, folder);
            EXPECT_EQ(help.status, 0) << tool.name << " " << option;
            // The space after the name makes the usage line name this tool exactly, not a longer
            // name that starts the same way.
            EXPECT_TRUE(help.output.starts_with("Usage: " + std::string(tool.name) + " ")) << help.output;
            EXPECT_EQ(help.errors, "") << tool.name;
            expect_fits_a_terminal(help.output, tool.name);
        }
        const ToolRun version = run(tool.name, {"--version"}, folder);
        EXPECT_EQ(version.status, 0) << tool.name;
        // The whole output is compared: the tool's name, the version and one newline.
        EXPECT_EQ(version.output, std::string(tool.name) + " " + LV_VERSION + "\n");
        EXPECT_EQ(version.errors, "");
    }
    // Each lv-pack command has a help of its own, asked for after the command's name and not
    // before it.
    for (const char* command : {"create", "list", "extract", "check"}) {
        const ToolRun help = run("lv-pack", {command, "-h"}, folder);
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(help.output.starts_with("Usage: lv-pack " + std::string(command) + " ")) << help.output;
        expect_fits_a_terminal(help.output, std::string("lv-pack ") + command);
    }
}

struct BadCommandLine {
    const char* tool;
    std::vector<std::string> args;
    // The first line of stderr, without the "TOOL: " before it and the newline after it.
    const char* problem;
    const char* help_command;  // what "Try '... --help'" names: the tool, or lv-pack and its command
};

// The test makes none of the files named here, because a bad command line is refused before files
// matter; a missing file would give status 1 instead of 2. Some rows settle which rule wins: in
// "-xh" the unknown -x is reported although -h follows it, and "--frames -3" takes -3 as the
// value, not as an option. From 5.001 to 5.02 is 19 ms, less than the 20 ms of a frame at 50 fps,
// so that section is refused although its end comes later than its start.
const BadCommandLine BAD_COMMAND_LINES[] = {
    {"lv-gen", {}, "no output folder", "lv-gen"},
    {"lv-gen", {"--colour", "a"}, "unknown option '--colour'", "lv-gen"},
    {"lv-gen", {"a", "b"}, "more than one output folder", "lv-gen"},
    {"lv-gen", {"--preview"}, "option '--preview' needs a value", "lv-gen"},
    {"lv-gen", {"--preview="}, "--preview needs a file name", "lv-gen"},
    {"lv-gen", {"--fast-module=yes", "a"}, "option '--fast-module' takes no value", "lv-gen"},
    {"lv-gen", {"-xh"}, "unknown option '-x'", "lv-gen"},
    {"lv-gen", {"--preview", "x.png", "a"}, "--preview takes no output folder", "lv-gen"},
    {"lv-gen", {"--fast-module", "--preview", "x.png"}, "--fast-module has no effect with --preview", "lv-gen"},
    {"lv-gen",
     {"--preview", "sheet.tga"},
     "--preview writes a PNG: give a file name ending in .png, not 'sheet.tga'",
     "lv-gen"},
    {"lv-gen", {"--preview", ".png"}, "--preview writes a PNG: give a file name ending in .png, not '.png'", "lv-gen"},
    {"lv-gen",
     {"--preview=sheet.gif"},
     "--preview writes a PNG: give a file name ending in .png, not 'sheet.gif'",
     "lv-gen"},
    {"lv-pack", {}, "no command given", "lv-pack"},
    {"lv-pack", {"frobnicate"}, "unknown command 'frobnicate'", "lv-pack"},
    {"lv-pack", {"--long", "list"}, "unknown option '--long'", "lv-pack"},
    {"lv-pack", {"create", "out.dat"}, "create needs an output and at least one file", "lv-pack create"},
    {"lv-pack", {"list"}, "list needs exactly one archive", "lv-pack list"},
    {"lv-pack", {"list", "--long", "lv.dat"}, "unknown option '--long'", "lv-pack list"},
    {"lv-pack", {"check", "a", "b"}, "check needs exactly one archive", "lv-pack check"},
    {"lv-pack", {"list", ""}, "an empty name where a file's name goes", "lv-pack list"},
    {"lv-pack", {"extract", "lv.dat"}, "extract needs -C DIR", "lv-pack extract"},
    {"lv-pack", {"extract", "lv.dat", "-C"}, "option '-C' needs a value", "lv-pack extract"},
    {"lv-pack", {"extract", "--png=yes", "a", "-C", "d"}, "option '--png' takes no value", "lv-pack extract"},
    {"lv-pack", {"--", "list"}, "unknown option '--'", "lv-pack"},
    {"lv-pack", {"extract", "-x", "a", "-C", "d"}, "unknown option '-x'", "lv-pack extract"},
    {"lv-capture", {"--fps", "0"}, "--fps takes a whole number from 1 to 1000, not '0'", "lv-capture"},
    {"lv-capture", {"--fps=25x"}, "--fps takes a whole number from 1 to 1000, not '25x'", "lv-capture"},
    {"lv-capture", {"--frames", "-3"}, "--frames takes a whole number from 1 to 4294967294, not '-3'", "lv-capture"},
    {"lv-capture",
     {"--fps", "1000", "--video", "v.mp4"},
     "--video takes --fps from 1 to 120, what players show, not 1000",
     "lv-capture"},
    {"lv-capture",
     {"--scale", "5", "--video", "v.mp4"},
     "--scale takes a whole number from 1 to 4, not '5'",
     "lv-capture"},
    {"lv-capture", {"--scale", "2"}, "--scale applies to --video only", "lv-capture"},
    {"lv-capture", {"--tag", "title=x"}, "--tag applies to --video only", "lv-capture"},
    {"lv-capture",
     {"--tag", "=x", "--video", "v.mp4"},
     "--tag takes KEY=VALUE, KEY of letters, digits and '_', not '=x'",
     "lv-capture"},
    {"lv-capture",
     {"--tag", "ti tle=x", "--video", "v.mp4"},
     "--tag takes KEY=VALUE, KEY of letters, digits and '_', not 'ti tle=x'",
     "lv-capture"},
    {"lv-capture", {"--force"}, "--force applies to --png and --video only", "lv-capture"},
    {"lv-capture", {"--jobs", "0", "--png", "p"}, "--jobs takes a whole number from 1 to 64, not '0'", "lv-capture"},
    {"lv-capture", {"--jobs=65", "--png", "p"}, "--jobs takes a whole number from 1 to 64, not '65'", "lv-capture"},
    {"lv-capture", {"--jobs", "2"}, "--jobs applies to --png only", "lv-capture"},
    {"lv-capture",
     {"--positions", "log", "--wav", "w.wav"},
     "--wav needs the music, and a --positions replay has none",
     "lv-capture"},
    {"lv-capture",
     {"--positions", "log", "--flash-check"},
     "--flash-report and --flash-check analyse frames at --fps a second, not a --positions replay",
     "lv-capture"},
    {"lv-capture",
     {"--fps", "8", "--flash-check"},
     "--flash-report and --flash-check need --fps 9 or more: at fewer frames a second the 4 flashes in one second "
     "that fail the rule can't be seen, not 8",
     "lv-capture"},
    {"lv-capture",
     {"--fps", "1", "--flash-report", "r.txt"},
     "--flash-report and --flash-check need --fps 9 or more: at fewer frames a second the 4 flashes in one second "
     "that fail the rule can't be seen, not 1",
     "lv-capture"},
    {"lv-capture", {"--png", ""}, "--png needs a name, not an empty one", "lv-capture"},
    {"lv-capture", {"--data=", "--wav", "w.wav"}, "--data needs a name, not an empty one", "lv-capture"},
    {"lv-capture", {"--loud"}, "unknown option '--loud'", "lv-capture"},
    {"lv-capture", {"-xh"}, "unknown option '-x'", "lv-capture"},
    {"lv-capture", {"--force=yes", "--png", "p"}, "option '--force' takes no value", "lv-capture"},
    {"lv-capture", {"--fps"}, "option '--fps' needs a value", "lv-capture"},
    {"lv-capture", {"stray"}, "unexpected argument 'stray'", "lv-capture"},
    {"lv-capture", {"--start", "-1"}, "--start takes seconds, such as 60 or 12.5, not '-1'", "lv-capture"},
    {"lv-capture", {"--end=1.0001"}, "--end takes seconds, such as 60 or 12.5, not '1.0001'", "lv-capture"},
    {"lv-capture",
     {"--start", "5", "--end", "4"},
     "--end must come after --start by a frame at least (at 50 fps)",
     "lv-capture"},
    {"lv-capture",
     {"--start", "5.001", "--end", "5.02"},
     "--end must come after --start by a frame at least (at 50 fps)",
     "lv-capture"},
    {"lv-capture", {"--end", "0"}, "--end must come after --start by a frame at least (at 50 fps)", "lv-capture"},
    {"lv-capture",
     {"--start", "1", "--positions", "log"},
     "--start and --end cut the demo's own frames, not a --positions replay's",
     "lv-capture"},
    {"lv-capture",
     {"--end", "3", "--flash-report", "r.txt"},
     "--flash-report and --flash-check analyse the whole demo, not a section of it",
     "lv-capture"},
    {"lv-capture", {"--start"}, "option '--start' needs a value", "lv-capture"},
};

TEST(ToolCommandLine, ABadCommandLineIsOneLineAndAPointerToTheHelp)
{
    const std::string folder = make_folder();
    for (const BadCommandLine& bad : BAD_COMMAND_LINES) {
        const ToolRun result = run(bad.tool, bad.args, folder);
        // Status 2 is for a wrong command line; a file error gives 1, so a script can tell the two
        // apart.
        EXPECT_EQ(result.status, 2) << command_of(bad.tool, bad.args);
        // The comparison covers all of stderr, so a second complaint or the full help text would
        // fail it.
        EXPECT_EQ(result.errors,
                  std::string(bad.tool) + ": " + bad.problem + "\nTry '" + bad.help_command + " --help'.\n");
        // Errors stay off stdout, where a pipe would take them for results.
        EXPECT_EQ(result.output, "") << command_of(bad.tool, bad.args);
    }
}

struct FileError {
    const char* tool;
    std::vector<std::string> args;  // OUT: a folder holding "file" and "back\\slash" (plain files), "lv.dat"
                                    // (a folder), "fifo", "fifo.png" and data/
    const char* says;               // a line of stderr, after "TOOL: "
};

// The rows share one folder and run in order, so a failing command that wrote a file would change
// what later rows meet. "OUT" alone fails at OUT/lv.dat because that name is a folder here, which
// also makes it an output that can't be replaced. The backslash row shows that an entry's name is
// the file's name in upper case, and that create refuses a name that extract could not write back.
const FileError FILE_ERRORS[] = {
    {"lv-gen", {"OUT/file/data"}, "OUT/file/data: Not a directory"},
    {"lv-gen", {"OUT"}, "OUT/lv.dat: Is a directory"},
    {"lv-gen", {"--preview", "OUT/missing/sheet.png"}, "OUT/missing/sheet.png: No such file or directory"},
    {"lv-gen", {"--preview", "OUT/fifo.png"}, "OUT/fifo.png: not a regular file but a FIFO"},
    {"lv-pack", {"create", "OUT/new.dat", "OUT/missing.tga"}, "OUT/missing.tga: No such file or directory"},
    {"lv-pack", {"create", "OUT/missing/new.dat", "OUT/file"}, "OUT/missing/new.dat: No such file or directory"},
    {"lv-pack", {"create", "OUT/lv.dat", "OUT/file"}, "OUT/lv.dat: Is a directory"},
    {"lv-pack", {"create", "OUT/new.dat", "OUT/fifo"}, "OUT/fifo: not a regular file but a FIFO"},
    {"lv-pack", {"create", "OUT/fifo", "OUT/file"}, "OUT/fifo: not a regular file but a FIFO"},
    {"lv-pack", {"create", "/dev/null", "OUT/file"}, "/dev/null: not a regular file but a device"},
    {"lv-pack",
     {"create", "OUT/file", "OUT/file"},
     "OUT/file is also the output: an archive can't hold the file it replaces"},
    {"lv-pack",
     {"create", "OUT/new.dat", "OUT/back\\slash"},
     "OUT/back\\slash: entry name 'BACK\\SLASH': not a name extract could write (a backslash, or . or ..)"},
    {"lv-pack", {"list", "OUT/missing.dat"}, "OUT/missing.dat: can't open: No such file or directory"},
    {"lv-pack", {"check", "OUT/missing.dat"}, "OUT/missing.dat: can't open: No such file or directory"},
    {"lv-capture", {"--data", "OUT/missing"}, "OUT/missing: No such file or directory"},
    {"lv-capture", {"--positions", "OUT/missing.txt"}, "OUT/missing.txt: No such file or directory"},
    {"lv-capture", {"--positions", "OUT/lv.dat"}, "OUT/lv.dat: Is a directory"},
    {"lv-capture", {"--data", "OUT/data", "--png", "OUT/file"}, "OUT/file: Not a directory"},
    {"lv-capture", {"--data", "OUT/data", "--wav", "OUT/lv.dat"}, "OUT/lv.dat: Is a directory"},
    {"lv-capture", {"--data", "OUT/data", "--wav", "OUT/fifo"}, "OUT/fifo: not a regular file but a FIFO"},
};

TEST(ToolCommandLine, AFileErrorNamesTheFileAndTheReason)
{
    const std::string folder = make_folder();
    write_text(folder + "/file", "a plain file");
    write_text(folder + "/back\\slash", "a name with a backslash");
    fs::create_directory(folder + "/lv.dat");
    // The FIFOs have no other end open, so a tool that simply opened one for reading or writing
    // would wait for it; the rows expect an error at once.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
    // The target doesn't exist yet, so copy creates it and fills it with the source folder's
    // files; without the recursive option subfolders are left out.
    fs::copy(make_data_folder(), folder + "/data");
    for (const FileError& error : FILE_ERRORS) {
        const ToolRun result = run(error.tool, error.args, folder);
        EXPECT_EQ(result.status, 1) << command_of(error.tool, error.args);
        // The expected text names files under OUT too, so it goes through the same replacement as
        // the arguments.
        const std::string line = std::string(error.tool) + ": " + in_folder(error.says, folder) + "\n";
        // The newline put in front of both strings makes the match begin at the start of a line,
        // also for the first one. Other lines may stand around it.
        EXPECT_NE(("\n" + result.errors).find("\n" + line), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "") << command_of(error.tool, error.args);
    }
    // A default-made iterator is the end, so equality means that the folder standing at the
    // output's name is still empty.
    EXPECT_EQ(fs::directory_iterator(folder + "/lv.dat"), fs::directory_iterator()) << "nothing left behind";
}

// The regular files under a folder, by path.
std::vector<std::string> files_under(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are walked through but not listed; only regular files count as something
        // written.
        if (entry.is_regular_file()) {
            files.push_back(entry.path().string());
        }
    }
    // A directory is read in no fixed order; sorted, two listings of the same files compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

struct MemoryLimitedRun {
    const char* tool;
    std::vector<std::string> args;  // OUT: a folder holding data/ (lv.dat and lv.xm)
    bool may_run_out;               // some limit gives "out of memory" (lv-pack's readers say what they lack)
};

// Every output is named under OUT, so whatever a failed run leaves behind shows up in files_under.
// The lv-capture row asks for pictures, sound and the flash report in one run, so that running out
// in any of them is covered.
const MemoryLimitedRun MEMORY_LIMITED_RUNS[] = {
    {"lv-gen", {"OUT/generated"}, true},
    {"lv-pack", {"create", "OUT/new.dat", "OUT/data/lv.dat"}, false},
    {"lv-pack", {"check", "OUT/data/lv.dat"}, false},
    {"lv-capture",
     {"--data", "OUT/data", "--frames", "20", "--png", "OUT/frames", "--wav", "OUT/music.wav", "--flash-report",
      "OUT/flashes.txt", "--jobs", "4"},
     true},
};

// Under every address-space limit (ulimit -v, in a child) from where the program can't even be loaded up to where
// it succeeds, a tool either succeeds or fails with exit status 1, a message, and nothing written: never an
// abort, never a success that did nothing.
TEST(ToolCommandLine, UnderAnyMemoryLimitAToolSucceedsOrFailsLeavingNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    // The skip returns from the test, so none of the limits below are tried.
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
    if (under_emulation()) {
        // Under emulation the limit would bind the emulator's own address space, and say nothing
        // about the tool.
        GTEST_SKIP() << "the limit would be the emulator's";
    }
    for (const MemoryLimitedRun& limited : MEMORY_LIMITED_RUNS) {
        const std::string folder = make_folder();
        fs::copy(make_data_folder(), folder + "/data");
        // Taken after the data is copied in, so the tool's input files belong to the expected
        // listing.
        const std::vector<std::string> before = files_under(folder);
        // After the script, sh takes the next argument as $0 and the rest as "$@". So argv[3] is
        // the limit, left empty here and filled in for each round, and argv[4] onwards is the tool
        // with its arguments. exec puts the tool in the shell's place, so the status seen is the
        // tool's own.
        std::vector<std::string> argv = {"sh", "-c", "ulimit -v \"$0\" && exec \"$@\"", "", path_of(limited.tool)};
        for (const std::string& arg : limited.args) {
            argv.push_back(in_folder(arg, folder));
        }
        const std::string command = command_of(limited.tool, limited.args);
        bool ran_out = false;
        bool succeeded = false;
        // Climbs in steps of 4 MB, 256 runs at most, and ends at the first limit that is enough.
        for (int megabytes = 4; megabytes <= 1024 && !succeeded; megabytes += 4) {
            // ulimit -v counts in units of 1024 bytes: the first round's 4 MB is passed as 4096.
            argv[3] = std::to_string(megabytes * 1024);
            const ToolRun result = run_program(argv);
            SCOPED_TRACE(command + " under " + std::to_string(megabytes) + " MB: " + result.errors);
            succeeded = result.status == 0;
            if (succeeded) {
                // A success that reports 0 frames would have lost its work without saying so.
                EXPECT_EQ(result.errors.find(" 0 frames"), std::string::npos);
                break;
            }
            // The dynamic loader exits with 127 when it can't map a shared library. The tool has
            // not started then, so its own rules don't apply, but the message is checked so that
            // another cause of 127 is not let through.
            if (result.status == 127) {
                EXPECT_NE(result.errors.find("error while loading shared libraries"), std::string::npos);
                continue;  // the loader's own failure, before the tool
            }
            EXPECT_EQ(result.status, 1);
            EXPECT_FALSE(result.errors.empty());
            // This also keeps the rounds independent: each higher limit starts from the same files
            // as the one before.
            EXPECT_EQ(files_under(folder), before) << "a failed run leaves nothing";
            // Once true it stays true, as a single limit that gives this message is enough. The
            // newline in the search text means nothing may follow "out of memory" on its line.
            ran_out =
                ran_out || result.errors.find(std::string(limited.tool) + ": out of memory\n") != std::string::npos;
        }
        // Still false only if the loop went through 1024 MB without a success.
        EXPECT_TRUE(succeeded) << command << " fails under every limit up to 1 GB";
        // Asks for the message only where may_run_out is set; a tool without it may fail with
        // other words under every limit.
        EXPECT_TRUE(ran_out || !limited.may_run_out) << command << ": no limit gave \"out of memory\"";
    }
}

}  // namespace
