// Helpers shared by lv-pack's commands: help and usage errors, reading a directory, showing names.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "assets/archive.h"
#include "common/printable.h"
#include "tools/lv-pack/lv_pack.h"

// Gives the commands one way to read arguments, word their errors and look at an archive's
// directory. read_directory_or_complain fills the shared archive_ tables, and the functions that
// test sizes, list offsets or copy names read those tables, so it has to succeed before them. The
// functions ending in _or_complain print their own message and return false, which leaves the
// caller only the exit status to choose.
const option HELP_ONLY[] = {
    {"help", no_argument, nullptr, OPTION_HELP},
    {nullptr, 0, nullptr, 0},
};

int read_command(const char* command, const Args& args, const char* usage, const char* short_options,
                 const option* options, const TakeOption& take, Args* operands)
{
    std::string error;
    // Help returns 0 and so ends the command as a success; only RUN goes on to the operand check
    // and GO_ON.
    switch (
        read_command_line(std::string("lv-pack ") + command, args, short_options, options, take, operands, &error)) {
    case ParseResult::HELP:
        std::fputs(usage, stdout);
        return 0;
    case ParseResult::FAILED:
    case ParseResult::VERSION:  // no command's table has it
        return command_usage_error(command, error);
    case ParseResult::RUN:
        break;
    }
    for (const std::string& operand : *operands) {
        if (operand.empty()) {
            return command_usage_error(command, "an empty name where a file's name goes");
        }
    }
    return GO_ON;
}

int read_operands(const char* command, const Args& args, const char* usage, Args* operands)
{
    const auto no_option = [](int, const char*, std::string*) { return false; };
    return read_command(command, args, usage, "", HELP_ONLY, no_option, operands);
}

void complain(const std::string& message)
{
    // The whole message goes through printable, since it can contain paths and other text from
    // outside the program.
    std::fprintf(stderr, "lv-pack: %s\n", printable(message).c_str());
}

int command_usage_error(const char* command, const std::string& message)
{
    return usage_error(std::string("lv-pack ") + command, message);
}

bool read_directory_or_complain(const std::string& path)
{
    std::string why;
    ArchiveStatus status = read_archive_directory_from(path.c_str(), &why);
    if (status == ARCHIVE_UNREADABLE) {
        complain(path + ": can't open: " + why);
    } else if (status == ARCHIVE_TOO_SHORT) {
        // Selects the overload of file_size that reports through an error code instead of
        // throwing, so the message is still printed if the length can't be read.
        std::error_code ignored;
        uintmax_t length = std::filesystem::file_size(path, ignored);
        complain(path + ": the directory does not fit the file: " + std::to_string(length) +
                 " bytes can't hold the entries its last byte announces");
    }
    return status == ARCHIVE_READ;
}

bool entries_fit_or_complain(const std::string& path)
{
    // An archive with no entries skips the loop and passes.
    std::vector<int64_t> offsets = entry_offsets();
    for (int i = 0; i < archive_count; i++) {
        // Stops at the first entry that ends past the data. With sizes 100 and 200 and 250 bytes
        // of data, entry 2 would end at 300, so it is the one named.
        if (offsets[i] + archive_sizes[i] > archive_data_size) {
            // The last offset plus the last size is the total of all entries, not just those up to
            // i. Being inside the loop guarantees that there is a last entry.
            int64_t claimed = offsets.back() + archive_sizes[archive_count - 1];
            complain(path + ": not an archive of the demo's layout, or a damaged one: its " +
                     std::to_string(archive_count) + " entries claim " + std::to_string(claimed) + " bytes, but only " +
                     std::to_string(archive_data_size) + " lie in front of its directory " + "(entry " +
                     std::to_string(i + 1) + ", " + printable_name(archive_names[i]) + ", runs past it)");
            return false;
        }
    }
    return true;
}

bool plain_file_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // Unsigned, so that bytes from 0x80 up compare as large and are refused. The lower bound 0x21
    // refuses spaces as well as control characters, and both kinds of slash are refused so that a
    // name can't lead into another directory.
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7E || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::string stored_name(int index)
{
    // strnlen stops at the field's width, because a name that fills the field has no NUL to end
    // it.
    return std::string(archive_names[index], strnlen(archive_names[index], ARCHIVE_NAME_BYTES));
}

std::string printable_name(const char* stored)
{
    std::string text;
    for (int i = 0; i < ARCHIVE_NAME_BYTES && stored[i] != '\0'; i++) {
        // Without the cast, a byte such as 0xE9 could be negative and print as more than two hex
        // digits.
        unsigned char c = static_cast<unsigned char>(stored[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two hex digits and the NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    return text;
}

std::vector<int64_t> entry_offsets()
{
    std::vector<int64_t> offsets;
    int64_t offset = 0;
    for (int i = 0; i < archive_count; i++) {
        // Stored before its own size is added, so sizes 100, 200 and 50 give offsets 0, 100 and
        // 300.
        offsets.push_back(offset);
        offset += archive_sizes[i];
    }
    return offsets;
}
