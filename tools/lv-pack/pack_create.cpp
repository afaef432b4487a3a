// lv-pack create: packs files into an archive under their upper-cased base names.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "assets/archive.h"
#include "common/regular_file.h"
#include "tools/common/archive_writer.h"
#include "tools/lv-pack/lv_pack.h"

// Builds an archive in memory from the given files and then writes it out in one step. entry_for
// derives and checks each entry's name before it reads the file's bytes, with one set of taken
// names shared across the calls. Bad inputs are reported one by one without stopping, but a single
// one keeps write_file from being called. The output is thus not touched until the inputs have
// been read completely.
static const char* const USAGE =
    "Usage: lv-pack create OUT FILE...\n"
    "Writes the archive OUT holding each FILE, in the order given. An entry is named by the file's base name in\n"
    "upper case, as the demo looks names up; a name over 12 characters, not plain printable ASCII, or given\n"
    "twice is an error, and then nothing is written. An existing OUT is replaced only once the new archive is\n"
    "complete.\n";

static bool read_whole_file(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::string why;
    std::FILE* in = open_regular_file(path.c_str(), &why);
    if (in == nullptr) {
        complain(path + ": " + why);
        return false;
    }
    uint8_t chunk[1 << 16];
    size_t got = 0;
    // fread gives 0 both at the end and on an error; ferror afterwards tells the two apart.
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    bool ok = std::ferror(in) == 0;
    if (!ok) {
        // Reported before fclose, which may change errno.
        complain(path + ": " + std::strerror(errno));
    }
    std::fclose(in);
    return ok;
}

// The entry for one input file, or false after saying why it can't be stored.
static bool entry_for(const std::string& path, std::set<std::string>* taken, ArchiveFile* file)
{
    file->name = archive_key(std::filesystem::path(path).filename().c_str());
    std::string problem = archive_name_problem(file->name);
    // The name is claimed only if it is valid. Since just the base name counts, a/x.tga and
    // b/X.TGA both become X.TGA and the second is refused.
    if (problem.empty() && !taken->insert(file->name).second) {
        problem = "given twice (the demo would only ever find the first)";
    }
    if (!problem.empty()) {
        complain(path + ": entry name '" + file->name + "': " + problem);
        return false;
    }
    return read_whole_file(path, &file->bytes);
}

int pack_create(const Args& args)
{
    if (print_help_if_asked(args, USAGE)) {
        return 0;
    }
    if (std::string problem = unknown_option(args); !problem.empty()) {
        return command_usage_error("create", problem);
    }
    if (args.size() < 2) {
        return command_usage_error("create", "create needs an output and at least one file");
    }
    std::vector<ArchiveFile> files;
    std::set<std::string> taken;
    bool ok = true;
    for (size_t i = 1; i < args.size(); i++) {
        ArchiveFile file;
        // entry_for stands left of && so that later files are still examined, and their problems
        // reported, after one has failed.
        ok = entry_for(args[i], &taken, &file) && ok;
        // Failed files are kept as well, so the count below equals the number of files given.
        files.push_back(std::move(file));
    }
    if (files.size() > static_cast<size_t>(ARCHIVE_MAX_ENTRIES)) {
        complain("an archive holds at most 255 entries, " + std::to_string(files.size()) + " given");
        ok = false;
    }
    if (!ok) {
        return EXIT_PROBLEM;
    }
    std::string error;
    try {
        // build_archive reports what it can't pack by throwing, write_file by returning false and
        // filling error; both paths end at the same message.
        if (write_file(args[0], build_archive(files), &error)) {
            return 0;
        }
    } catch (const std::invalid_argument& e) {
        error = e.what();
    }
    complain(error);
    return EXIT_PROBLEM;
}
