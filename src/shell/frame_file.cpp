// The frame on screen kept as a file in the user's pictures folder, named by the moment it shows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/printable.h"
#include "engine/frame.h"
#include "shell/frame_png.h"
#include "shell/report.h"

namespace {

bool is_folder(const std::string& path)
{
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// XDG_PICTURES_DIR as xdg-user-dir reads it: the line of user-dirs.dirs, "$HOME/..." or an absolute path.
std::string pictures_from_user_dirs(const std::string& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs =
        (config != nullptr && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream file(dirs);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(file, line)) {
        if (!line.starts_with(key) || !line.ends_with("\"")) {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME")) {
            value.replace(0, 5, home);
        }
        return value.starts_with("/") ? value : std::string();
    }
    return {};
}

}  // namespace

std::string pictures_folder()
{
    const char* home_variable = std::getenv("HOME");
    const std::string home = home_variable != nullptr ? home_variable : "";
    const char* variable = std::getenv("XDG_PICTURES_DIR");
    for (const std::string& folder :
         {pictures_from_user_dirs(home), std::string(variable != nullptr ? variable : "")}) {
        if (is_folder(folder)) {
            return folder;
        }
    }
    return home.empty() ? "." : home;
}

std::string frame_file_name(uint32_t ms, int32_t copy)
{
    char name[64];
    const int length =
        std::snprintf(name, sizeof name, "lumen_vessel-%02um%02u.%03us", ms / 60000, ms / 1000 % 60, ms % 1000);
    if (copy != 0) {
        std::snprintf(name + length, sizeof name - length, "-%d", copy + 1);
    }
    return std::string(name) + ".png";
}

// Written beside its name first and linked into place, which never replaces a file: a name taken goes on to the
// next ("-2", "-3", ...).
bool keep_frame(const std::string& folder, uint32_t ms, std::string* kept, std::string* error)
{
    std::vector<uint8_t> png;
    if (!frame_png(&png)) {
        *error = "no frame on screen yet";
        return false;
    }
    std::string temporary = folder + "/.lumen_vessel-frame-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *error = folder + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes it the owner's alone; a picture is as readable as any file the user makes.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(fd, 0666 & ~mask) == 0;
    written = written && ::write(fd, png.data(), png.size()) == static_cast<ssize_t>(png.size());
    written = ::close(fd) == 0 && written;
    bool linked = false;
    for (int32_t copy = 0; written && !linked && copy < 1000; copy++) {
        *kept = folder + "/" + frame_file_name(ms, copy);
        linked = ::link(temporary.c_str(), kept->c_str()) == 0;
        if (!linked && errno != EEXIST) {
            break;
        }
    }
    if (!linked) {
        *error = (written ? *kept : temporary) + ": " + std::strerror(errno);
    }
    ::unlink(temporary.c_str());
    return linked;
}

void save_frame_picture()
{
    // The frame on screen was drawn at the engine's last reading.
    const uint32_t ms = last_clock_reading;
    std::string kept;
    std::string error;
    if (keep_frame(pictures_folder(), ms, &kept, &error)) {
        std::printf("lumen_vessel: the frame at %u.%03u s kept as %s\n", ms / 1000, ms % 1000, printable(kept).c_str());
        std::fflush(stdout);
    } else {
        report("can't keep the frame: " + printable(error));
    }
}
