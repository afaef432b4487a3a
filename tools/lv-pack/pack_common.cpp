// Helpers shared by lv-pack's commands: help and usage errors, reading a directory, showing names.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "assets/archive.h"
#include "common/printable.h"
#include "tools/lv-pack/lv_pack.h"

bool print_help_if_asked(const Args& args, const char* usage)
{
    for (const std::string& a : args) {
        if (is_help_option(a)) {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

void complain(const std::string& message)
{
    std::fprintf(stderr, "lv-pack: %s\n", printable(message).c_str());
}

std::string refused_argument(const Args& args)
{
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') {
            return "unknown option '" + a + "'";
        }
        if (a.empty()) {
            return "an empty name where a file's name goes";
        }
    }
    return "";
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
        std::error_code ignored;
        uintmax_t length = std::filesystem::file_size(path, ignored);
        complain(path + ": the directory does not fit the file: " + std::to_string(length) +
                 " bytes can't hold the entries its last byte announces");
    }
    return status == ARCHIVE_READ;
}

bool entries_fit_or_complain(const std::string& path)
{
    std::vector<int64_t> offsets = entry_offsets();
    for (int i = 0; i < archive_count; i++) {
        if (offsets[i] + archive_sizes[i] > archive_data_size) {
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
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7E || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::string stored_name(int index)
{
    return std::string(archive_names[index], strnlen(archive_names[index], ARCHIVE_NAME_BYTES));
}

std::string printable_name(const char* stored)
{
    std::string text;
    for (int i = 0; i < ARCHIVE_NAME_BYTES && stored[i] != '\0'; i++) {
        unsigned char c = static_cast<unsigned char>(stored[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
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
        offsets.push_back(offset);
        offset += archive_sizes[i];
    }
    return offsets;
}
