// lv-pack list: every entry's name, offset and size.
#include <cstdio>

#include "assets/archive.h"
#include "tools/lv-pack/lv_pack.h"

namespace {

// Prints an archive's directory as a table. pack_list first has the directory read and checked,
// then takes the rows from the shared archive_count, archive_names and archive_sizes, with offsets
// from entry_offsets.
const char* const USAGE =
    "Usage: lv-pack list ARCHIVE\n"
    "Prints one line per directory entry: name, offset and size in bytes. A file\n"
    "that is not an archive (a directory that does not fit the file, or entries\n"
    "whose data runs past the start of the directory) is reported in one line\n"
    "instead, with exit status 1.\n";

}  // namespace

int pack_list(const Args& arguments)
{
    Args args;
    if (const int status = read_operands("list", arguments, USAGE, &args); status != GO_ON) {
        return status;
    }
    if (args.size() != 1) {
        return command_usage_error("list", "list needs exactly one archive");
    }
    const std::string& path = args[0];
    // The fit check runs only on a directory that was read. Both come before the header line, so a
    // refused archive prints no partial table.
    if (!read_directory_or_complain(path) || !entries_fit_or_complain(path)) {
        return EXIT_PROBLEM;
    }
    std::vector<int64_t> offsets = entry_offsets();
    std::printf("%-14s %12s %12s\n", "NAME", "OFFSET", "SIZE");
    // An archive without entries prints just the header and still returns 0.
    for (int i = 0; i < archive_count; i++) {
        std::string name = printable_name(archive_names[i]);
        std::printf("%-14s %12lld %12u\n", name.c_str(), static_cast<long long>(offsets[i]), archive_sizes[i]);
    }
    return 0;
}
