// Reads position logs strictly: three decimal fields a line, each within its range, or an error naming the line.
#include "tools/lv-capture/positions.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
        return "ms '" + fields[0] + "' is not a decimal number from 0 to 4294967295";
    }
    if (!parse_field(fields[1], 0xFFFF, &frame->order)) {
        return "order '" + fields[1] + "' is not a decimal number from 0 to 65535";
    }
    if (!parse_field(fields[2], 0xFFFF, &frame->row)) {
        return "row '" + fields[2] + "' is not a decimal number from 0 to 65535";
    }
    return "";
}

// `name` only goes into the messages.
bool parse_positions(const std::string& name, const std::string& text, std::vector<ReplayFrame>* frames,
                     std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> fields = fields_of(line);
        if (fields.empty()) {
            continue;
        }
        ReplayFrame frame{};
        const std::string problem = parse_line(fields, &frame);
        if (!problem.empty()) {
            *error = name + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
        frames->push_back(frame);
    }
    if (frames->empty()) {
        *error = name + ": no positions to replay";
        return false;
    }
    return true;
}

}  // namespace

bool read_positions(const std::string& path, std::vector<ReplayFrame>* frames, std::string* error)
{
    // A folder opens as a stream that reads nothing; a pipe (--positions <(...)) is welcome.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        *error = path + ": " + std::strerror(EISDIR);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        *error = path + ": read error";
        return false;
    }
    return parse_positions(path, text.str(), frames, error);
}
