// lv-gen: generates the demo's data folder ("lv.dat" and "lv.xm"), or a contact sheet of its pictures.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "common/printable.h"
#include "common/regular_file.h"
#include "tools/common/command_line.h"
#include "tools/common/png_writer.h"
#include "tools/common/replace_file.h"
#include "tools/lv-gen/content/asset_list.h"
#include "tools/lv-gen/content/contact_sheet.h"
#include "tools/lv-gen/music/music.h"

namespace {

// Turns the command line into one of two jobs: writing the data file and the module into a folder,
// or writing a single PNG of the pictures. Control passes from main through a wrapper to run,
// which settles every usage question before any content is made. The chosen writer first checks
// that its targets may be replaced, then generates the content and writes it. A writer reports
// failure by returning false with a message in the shared error string, which run prints before
// returning 1.
const char USAGE[] =
    "Usage: lv-gen [--fast-module] OUTDIR\n"
    "  or:  lv-gen --preview FILE.png\n"
    "Writes OUTDIR/lv.dat (the colour table and the 41 pictures) and OUTDIR/lv.xm\n"
    "(the module), creating OUTDIR if needed. The output is the same, byte for\n"
    "byte, on every run. Existing files are replaced only once both new ones are\n"
    "complete.\n"
    "\n"
    "  --fast-module     write the test variant of the module: the same orders at\n"
    "                    a much faster tempo\n"
    "  --preview FILE    write one PNG showing every picture with its name instead\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when a file can't be written, 2 for a bad command\n"
    "line.\n";

int usage_error(const std::string& message)
{
    // The leading :: is needed: inside this namespace the plain name finds only the one-argument
    // function, which hides the global one.
    return ::usage_error("lv-gen", message);
}

bool ends_in_png(const std::string& name)
{
    std::string extension = std::filesystem::path(name).extension().string();
    for (char& c : extension) {
        // Folds ASCII capitals only, whatever the locale, so OUT.PNG passes too.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return extension == ".png" && name.size() > 4;
}

// Known before the content is made: only a regular file or a new name is replaced.
bool output_allowed(const std::string& path, std::string* error)
{
    std::string why;
    if (!output_may_replace(path.c_str(), &why)) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}

bool write_data(const std::string& dir, ModuleTempo tempo, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        *error = dir + ": " + ec.message();
        return false;
    }
    // Both names are checked before either content is made, so a refusal of the second leaves the
    // first file untouched as well.
    if (!output_allowed(dir + "/lv.dat", error) || !output_allowed(dir + "/lv.xm", error)) {
        return false;
    }
    // The arguments are built in full before write_files starts, so an exception while generating
    // leaves existing files as they were.
    return write_files({{dir + "/lv.dat", make_lv_dat(make_assets())}, {dir + "/lv.xm", compose_module(tempo)}}, error);
}

bool write_preview(const std::string& path, std::string* error)
{
    if (!output_allowed(path, error)) {
        return false;
    }
    GrayPicture sheet = make_contact_sheet(make_assets());
    return write_png_gray_ramp(path, sheet.width, sheet.height, sheet.pixels.data(), sheet.width, error);
}

enum OptionId { OPT_FAST_MODULE = 1, OPT_PREVIEW };

// With a null flag, getopt_long hands back the last field as the option's id; the row of zeros
// ends the table.
const option LONG_OPTIONS[] = {
    {"fast-module", no_argument, nullptr, OPT_FAST_MODULE},
    {"preview", required_argument, nullptr, OPT_PREVIEW},
    {"help", no_argument, nullptr, OPTION_HELP},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {nullptr, 0, nullptr, 0},
};

int run(int argc, char** argv)
{
    bool fast_module = false;
    std::string preview;
    const auto take = [&](int id, const char* value, std::string* error) {
        if (id == OPT_FAST_MODULE) {
            fast_module = true;
            return true;
        }
        preview = value;
        *error = "--preview needs a file name";
        // An empty name is refused here because run takes an empty preview to mean that the option
        // wasn't given.
        return !preview.empty();
    };
    std::vector<std::string> operands;
    std::string error;
    switch (read_command_line(argc, argv, "", LONG_OPTIONS, take, &operands, &error)) {
    case ParseResult::HELP:
        std::fputs(USAGE, stdout);
        return 0;
    case ParseResult::VERSION:
        return print_version("lv-gen");
    case ParseResult::FAILED:
        return usage_error(error);
    case ParseResult::RUN:
        break;
    }
    if (operands.size() > 1) {
        return usage_error("more than one output folder");
    }
    const std::string outdir = operands.empty() ? "" : operands[0];
    // Equal means neither was given or both were; exactly one must be. An empty string as the
    // folder counts as none.
    if (preview.empty() == outdir.empty()) {
        return usage_error(preview.empty() ? "no output folder" : "--preview takes no output folder");
    }
    if (!preview.empty() && fast_module) {
        return usage_error("--fast-module has no effect with --preview");
    }
    if (!preview.empty() && !ends_in_png(preview)) {
        return usage_error("--preview writes a PNG: give a file name ending in .png, not '" + preview + "'");
    }
    remove_replacements_on_signals();
    try {
        ModuleTempo tempo = fast_module ? ModuleTempo::FAST_TEST : ModuleTempo::DEMO;
        bool ok = preview.empty() ? write_data(outdir, tempo, &error) : write_preview(preview, &error);
        if (!ok) {
            // The message can contain a path just as the user typed it, so it goes through
            // printable before reaching the terminal.
            std::fprintf(stderr, "lv-gen: %s\n", printable(error).c_str());
            return 1;
        }
    } catch (const std::bad_alloc&) {
        // This handler must stand before the next one: bad_alloc derives from std::exception and
        // would otherwise end there as status 1.
        throw;  // "out of memory", every temporary removed, as in every tool
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lv-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return run_reporting_file_errors("lv-gen", run, argc, argv);
}
