// Reads position logs strictly: three decimal fields a line, each within its range, or an error naming the line.
#include "tools/lv-capture/positions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/printable.h"

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits on spaces and tabs; a trailing CR (a log written on Windows) counts as space.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_space(line[at])) {
            ++at;
        }
        const size_t start = at;
        while (at < line.size() && !is_space(line[at])) {
            ++at;
        }
        if (at > start) {
            fields.push_back(line.substr(start, at - start));
        }
    }
    return fields;
}

bool parse_field(const std::string& text, uint32_t high, uint32_t* value)
{
    if (text.empty() || text.size() > 10) {
        return false;
    }
    uint64_t parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        parsed = parsed * 10 + static_cast<uint64_t>(c - '0');
    }
    if (parsed > high) {
        return false;
    }
    *value = static_cast<uint32_t>(parsed);
    return true;
}

// Empty when the line is a frame (stored in *frame), else why not.
std::string parse_line(const std::vector<std::string>& fields, ReplayFrame* frame)
{
    if (fields.size() != 3) {
        return "expected three fields 'ms order row', found " + std::to_string(fields.size());
    }
    if (!parse_field(fields[0], UINT32_MAX, &frame->ms)) {
        return "ms " + quoted_field(fields[0]) + " is not a decimal number from 0 to 4294967295";
    }
    if (!parse_field(fields[1], 0xFFFF, &frame->order)) {
        return "order " + quoted_field(fields[1]) + " is not a decimal number from 0 to 65535";
    }
    if (!parse_field(fields[2], 0xFFFF, &frame->row)) {
        return "row " + quoted_field(fields[2]) + " is not a decimal number from 0 to 65535";
    }
    return "";
}

}  // namespace

bool read_positions(const std::string& path, uint32_t frame_limit, std::vector<ReplayFrame>* frames, std::string* error)
{
    // A folder opens as a stream that reads nothing; a pipe (--positions <(...)) is welcome.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        *error = path + ": " + std::strerror(EISDIR);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    // Read a line at a time, each at most POSITION_LINE_MAX bytes: memory follows the frames kept, never the
    // file (an endless /dev/zero included).
    std::string line;
    bool ok = true;
    int number = 1;
    for (int c = 0; ok && (frame_limit == 0 || frames->size() < frame_limit); ++number) {
        line.clear();
        while ((c = std::getc(file)) != EOF && c != '\n' && line.size() <= POSITION_LINE_MAX) {
            line += static_cast<char>(c);
        }
        if (line.size() > POSITION_LINE_MAX) {
            *error = path + ":" + std::to_string(number) + ": a line longer than " + std::to_string(POSITION_LINE_MAX) +
                     " bytes, not a position log's: " + quoted_field(line);
            ok = false;
            break;
        }
        const std::vector<std::string> fields = fields_of(line);
        ReplayFrame frame{};
        const std::string problem = fields.empty() ? "" : parse_line(fields, &frame);
        if (!problem.empty()) {
            *error = path + ":" + std::to_string(number) + ": " + problem;
            ok = false;
        } else if (!fields.empty()) {
            frames->push_back(frame);
        }
        if (c == EOF) {
            break;
        }
    }
    if (ok && std::ferror(file) != 0) {
        *error = path + ": " + std::strerror(errno);
        ok = false;
    }
    std::fclose(file);
    if (ok && frames->empty()) {
        *error = path + ": no positions to replay";
        ok = false;
    }
    return ok;
}
