// lv-pack extract: writes entries into a directory, pictures also as PNG if asked.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "assets/archive.h"
#include "assets/file_read.h"
#include "assets/tga.h"
#include "common/regular_file.h"
#include "tools/common/png_writer.h"
#include "tools/common/replace_file.h"
#include "tools/lv-pack/lv_pack.h"

namespace {

const char* const USAGE =
    "Usage: lv-pack extract ARCHIVE [NAME...] -C DIR [--png]\n"
    "Writes every entry, or the named ones (looked up upper-cased, as the demo\n"
    "does), into DIR, which is created if needed, each file named as its entry. An\n"
    "entry name that is not a plain file name is refused, so nothing is written\n"
    "outside DIR. With --png each TGA picture is also written as STEM.png, its pixel\n"
    "values shown through the gray ramp as the demo shows them.\n";

struct ExtractRequest {
    std::string archive;
    std::vector<std::string> names;
    std::string dir;
    bool png = false;
};

const option EXTRACT_OPTIONS[] = {
    {"png", no_argument, nullptr, 'p'},
    {"help", no_argument, nullptr, OPTION_HELP},
    {nullptr, 0, nullptr, 0},
};

// The entries to write: the named ones, or all of them, in either case the first of any duplicate names.
bool select_entries(const ExtractRequest& request, std::vector<int>* selected)
{
    if (request.names.empty()) {
        std::set<std::string> seen;
        bool all = true;
        for (int i = 0; i < archive_count; i++) {
            if (seen.insert(stored_name(i)).second) {
                selected->push_back(i);
            } else {
                complain(printable_name(archive_names[i]) + ": a later entry of the same name, skipped");
                all = false;
            }
        }
        return all;
    }
    bool ok = true;
    for (const std::string& name : request.names) {
        int index = archive_lookup(archive_key(name.c_str()).c_str()).index;
        if (index < 0) {
            complain(request.archive + ": " + name + ": not in the archive");
            ok = false;
        } else {
            selected->push_back(index);
        }
    }
    return ok;
}

// Copies the entry's bytes, which must all lie in front of the directory: a shorter entry is reported and writes
// nothing. The file is made new and renamed into place when complete, so a link planted under the entry's name
// is replaced, never followed.
bool write_entry(const std::string& archive_path, FILE* archive, int64_t offset, uint32_t size, const std::string& name,
                 const std::string& out_path)
{
    const int64_t available = std::clamp<int64_t>(archive_data_size - offset, 0, size);
    if (available < size) {
        complain(name + ": cut short: the archive holds " + std::to_string(available) + " of its " +
                 std::to_string(size) + " bytes: not written");
        return false;
    }
    FileReplacement out;
    std::string error;
    if (!replacement_begin(&out, out_path, &error)) {
        complain(error);
        return false;
    }
    std::vector<uint8_t> chunk(1 << 20);
    bool ok = true;
    for (int64_t done = 0; done < available && ok;) {
        size_t n = static_cast<size_t>(std::min<int64_t>(available - done, static_cast<int64_t>(chunk.size())));
        errno = 0;
        if (read_at(archive, offset + done, chunk.data(), n) != n) {
            error = archive_path + ": " + (errno != 0 ? std::strerror(errno) : "it ended while being read");
            ok = false;
        } else if (std::fwrite(chunk.data(), 1, n, out.stream) != n) {
            error = replacement_write_error(out);
            ok = false;
        }
        done += static_cast<int64_t>(n);
    }
    if (ok) {
        ok = replacement_commit(&out, &error);
    } else {
        replacement_abandon(&out);
    }
    if (!ok) {
        complain(error);
    }
    return ok;
}

// The picture as the demo shows it. A true-colour picture gets none: the demo never draws one as a picture. An
// entry the demo would refuse to read gets none either, so no entry's claimed size makes this allocate more than
// the archive can fill.
bool write_png(const std::string& archive, int index, const std::string& name, const std::string& png_path)
{
    ArchiveLookup found = archive_lookup(stored_name(index).c_str());
    std::string problem = found.index == index ? archive_lookup_problem(found) : "a name the demo can't look up";
    Image image = {};
    bool ok = problem.empty() &&
              decode_tga(archive.c_str(), static_cast<int32_t>(found.offset), found.size, &image, &problem) == 0;
    if (!ok) {
        complain(name + ": no PNG: " + problem);
    } else if (image.kind == IMAGE_RGB) {
        complain(name + ": true-colour (type 2), which the demo does not draw as a picture: no PNG");
        ok = false;
    } else if (image.width == 0 || image.height == 0) {
        complain(name + ": an empty picture: no PNG");
        ok = false;
    } else if (!write_png_gray_ramp(png_path, image.width, image.height, image.pixels, image.width, &problem)) {
        complain(problem);
        ok = false;
    }
    free_image(&image);
    return ok;
}

// The file an entry is written to, and with --png the picture's: the stem of a ".TGA" entry and ".png".
struct EntryOutputs {
    int index;
    std::string file;
    std::string png;  // empty when none
};

// Every entry's outputs, decided before anything is written. A name that is not a plain file name is skipped
// (reported, status 1); an output that is the archive itself, one that two entries share, or one that is not a
// regular file refuses the whole extraction.
bool plan_outputs(const ExtractRequest& request, const std::vector<int>& selected, std::vector<EntryOutputs>* plan,
                  bool* skipped)
{
    const std::filesystem::path dir(request.dir);
    std::map<std::string, std::string> claimed;  // output file, the entry writing it
    bool ok = true;
    for (int index : selected) {
        const std::string stored = stored_name(index);
        const std::string name = printable_name(archive_names[index]);
        if (!plain_file_name(stored)) {
            complain(name + ": not a plain file name, not written");
            *skipped = true;
            continue;
        }
        EntryOutputs entry{index, (dir / stored).string(), ""};
        if (request.png && stored.size() > 4 && stored.compare(stored.size() - 4, 4, ".TGA") == 0) {
            entry.png = (dir / (stored.substr(0, stored.size() - 4) + ".png")).string();
        }
        for (const std::string* file : {&entry.file, &entry.png}) {
            std::string why;
            if (file->empty()) {
                continue;
            }
            if (same_file(*file, request.archive)) {
                complain(name + ": " + *file + " is the archive being read: nothing written");
                ok = false;
            } else if (auto [at, fresh] = claimed.emplace(*file, name); !fresh) {
                complain(at->second + " and " + name + " would both be written as " + *file + ": nothing written");
                ok = false;
            } else if (!output_may_replace(file->c_str(), &why)) {
                complain(*file + ": " + why + ": nothing written");
                ok = false;
            }
        }
        plan->push_back(entry);
    }
    return ok;
}

bool extract_entry(const ExtractRequest& request, FILE* archive, const EntryOutputs& entry, int64_t offset)
{
    const std::string name = printable_name(archive_names[entry.index]);
    bool ok = write_entry(request.archive, archive, offset, archive_sizes[entry.index], name, entry.file);
    if (!entry.png.empty()) {
        ok = write_png(request.archive, entry.index, name, entry.png) && ok;
    }
    return ok;
}

}  // namespace

int pack_extract(const Args& args)
{
    ExtractRequest request;
    const auto take = [&](int id, const char* value, std::string*) {
        if (id == 'C') {
            request.dir = value;
        } else {
            request.png = true;
        }
        return true;
    };
    Args operands;
    if (const int status = read_command("extract", args, USAGE, "C:", EXTRACT_OPTIONS, take, &operands);
        status != GO_ON) {
        return status;
    }
    if (operands.empty()) {
        return command_usage_error("extract", "extract needs an archive");
    }
    if (request.dir.empty()) {
        return command_usage_error("extract", "extract needs -C DIR");
    }
    request.archive = operands[0];
    request.names.assign(operands.begin() + 1, operands.end());
    if (!read_directory_or_complain(request.archive)) {
        return EXIT_PROBLEM;
    }
    std::vector<int> selected;
    bool ok = select_entries(request, &selected);
    // Named entries none of which is there: nothing to write, and no folder made for it.
    if (selected.empty() && !request.names.empty()) {
        return EXIT_PROBLEM;
    }
    std::vector<EntryOutputs> plan;
    bool skipped = false;
    if (!plan_outputs(request, selected, &plan, &skipped)) {
        return EXIT_PROBLEM;
    }
    ok = ok && !skipped;
    std::error_code error;
    std::filesystem::create_directories(request.dir, error);
    std::string why;
    FILE* archive = open_regular_file(request.archive.c_str(), &why);
    if (error || archive == nullptr) {
        complain(error ? request.dir + ": " + error.message() : request.archive + ": can't open: " + why);
        if (archive != nullptr) {
            std::fclose(archive);
        }
        return EXIT_PROBLEM;
    }
    std::vector<int64_t> offsets = entry_offsets();
    for (const EntryOutputs& entry : plan) {
        ok = extract_entry(request, archive, entry, offsets[entry.index]) && ok;
    }
    std::fclose(archive);
    return ok ? 0 : EXIT_PROBLEM;
}
