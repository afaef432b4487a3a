// lv-pack create: packs files into an archive under their upper-cased base names.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "assets/archive.h"
#include "common/regular_file.h"
#include "tools/common/archive_writer.h"
#include "tools/lv-pack/lv_pack.h"

namespace {

// Builds an archive in two passes: every input is opened and checked first, and writing starts
// only when all of them passed. pack_create owns the open files; open_input fills one Input and
// appends the matching ArchiveEntry, so on success both lists run in the same order.
// offsets_reachable then checks the summed sizes, and write_archive copies the data through
// copy_input and appends the directory.
const char* const USAGE =
    "Usage: lv-pack create OUT FILE...\n"
    "Writes the archive OUT holding each FILE, in the order given. An entry is named\n"
    "by the file's base name in upper case, as the demo looks names up; a name over\n"
    "12 characters, not plain printable ASCII, or given twice, a name holding a\n"
    "backslash, a FILE that is not a regular file or is OUT itself, one over 4 GiB,\n"
    "or one that would start past 2 GiB (where the demo's offsets end) is an error,\n"
    "and then nothing is written. The files are copied a chunk at a time; an\n"
    "existing OUT is replaced only once the new archive is complete.\n";

// One input, open, with the size it had when opened.
struct Input {
    std::string path;
    std::FILE* file = nullptr;
    // Goes into the directory as the entry's size, so copy_input must write exactly this many
    // bytes.
    uint64_t size = 0;
};

// The input for one file, or false after saying why it can't be stored: its entry name, its kind, its size, or
// its being the output. Nothing is read yet.
bool open_input(const std::string& path, const std::string& out, std::set<std::string>* taken,
                std::vector<ArchiveEntry>* entries, Input* input)
{
    const std::string name = archive_key(std::filesystem::path(path).filename().c_str());
    std::string problem = archive_name_problem(name);
    if (problem.empty() && !plain_file_name(name)) {
        problem = "not a name extract could write (a backslash, or . or ..)";
    }
    // The name is recorded only once it has passed the checks above. Keys are upper-cased base
    // names, so a/x.tga and b/X.TGA collide here as X.TGA.
    if (problem.empty() && !taken->insert(name).second) {
        problem = "given twice (the demo would only ever find the first)";
    }
    if (!problem.empty()) {
        complain(path + ": entry name '" + name + "': " + problem);
        return false;
    }
    if (same_file(path, out)) {
        complain(path + " is also the output: an archive can't hold the file it replaces");
        return false;
    }
    std::string why;
    input->path = path;
    input->file = open_regular_file(path.c_str(), &why);
    struct stat status {};
    // When fstat fails the file stays open in input->file, and pack_create closes it.
    if (input->file == nullptr || fstat(fileno(input->file), &status) != 0) {
        complain(path + ": " + (input->file == nullptr ? why : std::strerror(errno)));
        return false;
    }
    input->size = static_cast<uint64_t>(status.st_size);
    // 4294967295 bytes still pass and 4294967296 do not, which keeps the narrowing to uint32_t
    // below lossless.
    if (input->size > UINT32_MAX) {
        complain(path + ": " + std::to_string(input->size) + " bytes, more than the 4 GiB an entry can hold");
        return false;
    }
    entries->push_back({name, static_cast<uint32_t>(input->size)});
    return true;
}

// Every entry must start where the demo's signed 32-bit offsets reach: one past 2 GiB could never be loaded.
bool offsets_reachable(const std::vector<Input>& inputs)
{
    uint64_t start = 0;
    for (const Input& input : inputs) {
        // Tests the start, not the end, so the last file may run past the limit. With sizes
        // 2147483647, 5 and 1 the second starts at 2147483647 and passes; the third would start at
        // 2147483652 and is refused.
        if (start > INT32_MAX) {
            complain(input.path + ": it would start at byte " + std::to_string(start) +
                     ", past the 2 GiB (2^31 bytes) that the demo's 32-bit offsets reach");
            return false;
        }
        start += input.size;
    }
    return true;
}

// Copies exactly the size the input had when opened, a chunk at a time: one that changed since is an error.
bool copy_input(const Input& input, FileReplacement* out, std::string* error)
{
    std::vector<uint8_t> chunk(1 << 20);
    uint64_t done = 0;
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), input.file);
        if (got == 0) {
            break;
        }
        done += got;
        // Leaves before the surplus chunk is written, so a file that keeps growing can't keep the
        // loop going; the size comparison below then reports it.
        if (done > input.size) {
            break;
        }
        if (std::fwrite(chunk.data(), 1, got, out->stream) != got) {
            *error = replacement_write_error(*out);
            return false;
        }
    }
    // fread returns 0 both at the end and on an error, so a read error is ruled out before a short
    // count is blamed on a changed file.
    if (std::ferror(input.file) != 0) {
        *error = input.path + ": " + std::strerror(errno);
        return false;
    }
    if (done != input.size) {
        *error = input.path + ": it changed while being packed (" + std::to_string(input.size) + " bytes when opened)";
        return false;
    }
    return true;
}

// Streams every input into the archive's temporary, then the directory: memory stays at one chunk.
bool write_archive(const std::string& out_path, const std::vector<Input>& inputs,
                   const std::vector<ArchiveEntry>& entries, std::string* error)
{
    FileReplacement out;
    if (!replacement_begin(&out, out_path, error)) {
        return false;
    }
    // An entry holds only a name and a size, so the data must go out in the order of entries, with
    // nothing in between.
    for (const Input& input : inputs) {
        if (!copy_input(input, &out, error)) {
            replacement_abandon(&out);
            return false;
        }
    }
    const std::vector<uint8_t> directory = archive_directory(entries);
    if (std::fwrite(directory.data(), 1, directory.size(), out.stream) != directory.size()) {
        *error = replacement_write_error(out);
        replacement_abandon(&out);
        return false;
    }
    return replacement_commit(&out, error);
}

}  // namespace

int pack_create(const Args& arguments)
{
    Args args;
    if (const int status = read_operands("create", arguments, USAGE, &args); status != GO_ON) {
        return status;
    }
    if (args.size() < 2) {
        return command_usage_error("create", "create needs an output and at least one file");
    }
    const std::string& out_path = args[0];
    std::string why;
    if (!output_may_replace(out_path.c_str(), &why)) {
        complain(out_path + ": " + why);
        return EXIT_PROBLEM;
    }
    // Sized up front, so a file that fails to open leaves a null handle in its slot, which the
    // closing loop skips.
    std::vector<Input> inputs(args.size() - 1);
    std::vector<ArchiveEntry> entries;
    std::set<std::string> taken;
    bool ok = true;
    for (size_t i = 1; i < args.size(); i++) {
        // open_input stands left of && so that it runs for every file and one call reports all the
        // bad inputs.
        ok = open_input(args[i], out_path, &taken, &entries, &inputs[i - 1]) && ok;
    }
    if (inputs.size() > static_cast<size_t>(ARCHIVE_MAX_ENTRIES)) {
        complain("an archive holds at most 255 entries, " + std::to_string(inputs.size()) + " given");
        ok = false;
    }
    std::string error;
    // Needs every input opened: a failed one may still have size 0, which would falsify the sum.
    ok = ok && offsets_reachable(inputs);
    if (ok && !write_archive(out_path, inputs, entries, &error)) {
        complain(error);
        ok = false;
    }
    for (Input& input : inputs) {
        if (input.file != nullptr) {
            std::fclose(input.file);
        }
    }
    return ok ? 0 : EXIT_PROBLEM;
}
