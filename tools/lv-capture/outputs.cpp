// The frame folder, the WAV and the video of a capture, from the checks before rendering to their end.
#include "tools/lv-capture/outputs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "common/geometry.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// A name frame_file gives: six digits or more. A user's "frame-cover.png" only looks alike, and is not ours.
bool is_frame_name(const std::string& name)
{
    const std::string_view prefix = "frame-";
    const std::string_view suffix = ".png";
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() < prefix.size() + 6 + suffix.size()) {
        return false;
    }
    const std::string_view digits =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool is_frame_folder_name(const std::string& name)
{
    return is_frame_name(name) || name == FOLDER_LOCK_NAME;
}

namespace {

// Another capture into the folder would write over this one's frames, and remove them when it fails. The lock
// file is made once and then only held: a capture that ends removes it, and one that finds the file it locked
// replaced by then tries again.
bool lock_frames(FrameFolder* frames, std::string* error)
{
    const std::string path = frames->path + "/" + FOLDER_LOCK_NAME;
    for (int attempt = 0; attempt < 100; attempt++) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            *error = path + ": " + std::strerror(errno);
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lock_error = errno;
            char holder[32] = {};
            const ssize_t got = pread(fd, holder, sizeof holder - 1, 0);
            close(fd);
            if (lock_error != EWOULDBLOCK) {
                *error = path + ": " + std::strerror(lock_error);
                return false;
            }
            const std::string pid = got > 0 ? std::string(holder, static_cast<size_t>(got)) : "";
            const bool named = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
            *error = frames->path + " is in use by another lv-capture" + (named ? " (process " + pid + ")" : "") +
                     ": give another folder, or wait for it to end";
            return false;
        }
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            const std::string pid = std::to_string(getpid());
            if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
                // the lock holds all the same; only the other capture's message would lack the number
            }
            frames->lock = fd;
            return true;
        }
        close(fd);  // removed by the capture that held it just now: the next open makes a new one
    }
    *error = path + ": taken and released by other captures again and again";
    return false;
}

void unlock_frames(FrameFolder* frames)
{
    if (frames->lock >= 0) {
        unlink((frames->path + "/" + FOLDER_LOCK_NAME).c_str());
        close(frames->lock);
        frames->lock = -1;
    }
}

// Frames of an earlier capture would mix with this one's: refused, or with --force removed first.
bool clear_earlier_frames(const FrameFolder& frames, bool force, std::string* error)
{
    std::error_code failure;
    // Collected first and removed after the listing, so a refusal touches nothing and the folder
    // does not change while it is being read.
    std::vector<fs::path> earlier;
    for (fs::directory_iterator entry(frames.path, failure), end; !failure && entry != end; entry.increment(failure)) {
        if (is_frame_name(entry->path().filename().string())) {
            earlier.push_back(entry->path());
        }
    }
    // A listing that breaks off also ends the loop, so it must be told from a complete one before
    // the list is used.
    if (failure) {
        *error = frames.path + ": " + failure.message();
        return false;
    }
    if (!earlier.empty() && !force) {
        *error = frames.path + " already holds " + std::to_string(earlier.size()) +
                 " frame-*.png files of an earlier capture: give --force to remove them first, or another folder";
        return false;
    }
    for (const fs::path& path : earlier) {
        // remove returns false without an error code when the file has already gone, which is as
        // good as removed.
        if (!fs::remove(path, failure) && failure) {
            *error = path.string() + ": " + failure.message();
            return false;
        }
    }
    return true;
}

// The writer's process id in the name of a frame's temporary, ".frame-000021.PID-N.png" as write_file makes it,
// or 0 for any other name.
pid_t frame_temporary_writer(const std::string& name)
{
    const std::string_view suffix = ".png";
    if (!name.starts_with('.') || !name.ends_with(suffix)) {
        return 0;
    }
    const std::string_view middle = std::string_view(name).substr(1, name.size() - 1 - suffix.size());
    const size_t dot = middle.rfind('.');
    const size_t dash = middle.rfind('-');
    if (dot == std::string_view::npos || dash == std::string_view::npos || dash < dot ||
        !is_frame_name(std::string(middle.substr(0, dot)) + std::string(suffix))) {
        return 0;
    }
    const std::string_view pid = middle.substr(dot + 1, dash - dot - 1);
    const std::string_view count = middle.substr(dash + 1);
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(pid) && digits(count) ? static_cast<pid_t>(std::stol(std::string(pid))) : 0;
}

// A capture killed while it wrote a frame leaves that frame's temporary, which nothing else would ever remove.
// The folder is held, so no capture still writes there; a writer still alive is left alone all the same (a lock
// file removed by hand lets a second capture in).
void remove_dead_temporaries(const FrameFolder& frames)
{
    std::error_code failure;
    std::vector<fs::path> dead;
    for (fs::directory_iterator entry(frames.path, failure), end; !failure && entry != end; entry.increment(failure)) {
        const pid_t writer = frame_temporary_writer(entry->path().filename().string());
        if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH) {
            dead.push_back(entry->path());
        }
    }
    for (const fs::path& path : dead) {
        fs::remove(path, failure);  // one that can't be removed (a folder by that name) stays, as any other file
    }
}

bool prepare_frames(FrameFolder* frames, const CaptureOptions& options, std::string* error)
{
    if (options.png_dir.empty()) {
        return true;
    }
    frames->path = options.png_dir;
    std::error_code failure;
    for (fs::path folder = frames->path; !folder.empty() && !fs::exists(fs::symlink_status(folder, failure));
         folder = folder.parent_path()) {
        frames->made.insert(frames->made.begin(), folder.string());
    }
    fs::create_directories(frames->path, failure);
    if (!failure && !fs::is_directory(frames->path, failure)) {
        failure = std::make_error_code(std::errc::not_a_directory);
    }
    if (failure) {
        *error = frames->path + ": " + failure.message();
        return false;
    }
    FileReplacement probe;
    if (!lock_frames(frames, error) || !clear_earlier_frames(*frames, options.force, error)) {
        return false;
    }
    remove_dead_temporaries(*frames);
    if (!replacement_begin(&probe, frame_file(frames->path, 0), error)) {
        return false;
    }
    replacement_abandon(&probe);
    frames->pool.first = section_first_frame(options);
    return png_pool_start(&frames->pool, frames->path, options.jobs, error);
}

// A folder of the capture's own for what no user sees: the probe, and with sound the video without it and its WAV.
bool make_temporary_folder(CaptureOutputs* outputs, std::string* error)
{
    std::error_code failure;
    const fs::path base = fs::temp_directory_path(failure);
    if (failure) {
        const char* named = std::getenv("TMPDIR");
        *error = std::string("the folder for temporary files, TMPDIR=") + (named != nullptr ? named : "") + ": " +
                 failure.message();
        return false;
    }
    std::string folder = (base / "lv-capture-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        *error = folder + ": " + std::strerror(errno);
        return false;
    }
    outputs->temporary_folder = folder;
    return true;
}

// ffmpeg writes a tenth of a second into the temporary folder: the container must take the capture's frames and
// sound, and write one file only (a playlist with its segments, or one picture per frame, would put files beside
// the output that no rename puts in place together).
bool probe_container(const CaptureOutputs& outputs, const CaptureOptions& options, bool sound, std::string* error)
{
    const std::string extension = fs::path(options.video_path).extension().string();
    const std::string probe = outputs.temporary_folder + "/probe" + extension;
    if (!video_probe(probe, options.fps, options.scale, sound, outputs.video_file_args, error) ||
        !video_tags_kept(probe, options.tags, error)) {
        // ffmpeg's words about the probe are about the user's file
        for (size_t at = error->find(probe); at != std::string::npos; at = error->find(probe, at)) {
            const bool as_file = at >= 5 && error->compare(at - 5, 5, "file:") == 0;
            error->replace(as_file ? at - 5 : at, probe.size() + (as_file ? 5 : 0), options.video_path);
        }
        *error = options.video_path + ": " + *error;
        return false;
    }
    std::error_code failure;
    size_t files = 0;
    for (fs::directory_iterator entry(outputs.temporary_folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        files += 1;
    }
    if (files > 1) {
        *error = options.video_path + ": the " + extension + " container writes " + std::to_string(files) +
                 " files for a tenth of a second, and a capture writes one: give a name such as demo.mp4 or demo.mkv";
        return false;
    }
    fs::remove(probe, failure);
    return true;
}

bool prepare_video(CaptureOutputs* outputs, const CaptureOptions& options, bool sound, std::string* error)
{
    if (options.video_path.empty()) {
        return true;
    }
    std::error_code failure;
    if (!options.force && fs::exists(options.video_path, failure)) {
        *error = options.video_path + " already exists: give --force to replace it, or another name";
        return false;
    }
    if (!make_temporary_folder(outputs, error)) {
        return false;
    }
    outputs->video_file_args = video_file_args(options.video_path, options.tags);
    const bool probed = probe_container(*outputs, options, sound, error);
    if (!probed || !sound) {
        fs::remove_all(outputs->temporary_folder, failure);
        outputs->temporary_folder.clear();
    }
    if (!probed) {
        return false;
    }
    // ffmpeg writes the temporary by its name: the stream only reserved it.
    if (!replacement_begin(&outputs->video, options.video_path, error)) {
        return false;
    }
    std::fclose(outputs->video.stream);
    outputs->video.stream = nullptr;
    outputs->frames_video = outputs->video.temporary;
    if (sound) {
        // The frames go into a video of their own first, which is joined to the WAV at the end.
        outputs->frames_video =
            outputs->temporary_folder + "/frames" + fs::path(options.video_path).extension().string();
    }
    const std::vector<std::string> none;
    outputs->pipe_running = video_start(&outputs->pipe, outputs->frames_video, options.fps, options.scale,
                                        sound ? none : outputs->video_file_args, error);
    return outputs->pipe_running;
}

bool prepare_wav(CaptureOutputs* outputs, const CaptureOptions& options, std::string* error)
{
    std::string path = options.wav_path;
    // A video with sound needs the music even without --wav, so it goes into the temporary folder.
    // With neither, the path stays empty and no WAV is opened.
    if (path.empty() && !outputs->temporary_folder.empty()) {
        path = outputs->temporary_folder + "/music.wav";
    }
    return path.empty() || wav_open(&outputs->wav, path, MUSIC_RATE, error);
}

// The slash keeps a neighbour whose name merely begins the same way from matching.
bool in_temporary_folder(const CaptureOutputs& outputs, const std::string& path)
{
    return !outputs.temporary_folder.empty() && path.starts_with(outputs.temporary_folder + "/");
}

}  // namespace

bool outputs_prepare(CaptureOutputs* outputs, const CaptureOptions& options, bool sound, std::string* error)
{
    return prepare_frames(&outputs->frames, options, error) && prepare_video(outputs, options, sound, error) &&
           prepare_wav(outputs, options, error);
}

bool outputs_frame(CaptureOutputs* outputs, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                   std::string* error)
{
    if (!outputs->frames.path.empty() && !png_pool_frame(&outputs->frames.pool, surface, pitch, palette, error)) {
        return false;
    }
    if (outputs->pipe_running) {
        outputs->video_begun = true;
        if (!video_frame(&outputs->pipe, surface, pitch, palette, error)) {
            *error = outputs->video.target + ": " + *error;
            return false;
        }
    }
    return true;
}

bool outputs_audio(CaptureOutputs* outputs, const int16_t* stereo, uint32_t frames, std::string* error)
{
    // Without an open WAV the block is dropped and that counts as success.
    return outputs->wav.file.stream == nullptr || wav_append(&outputs->wav, stereo, frames, error);
}

bool outputs_commit(CaptureOutputs* outputs, std::string* error)
{
    if (!outputs->frames.path.empty() && !png_pool_finish(&outputs->frames.pool, error)) {
        return false;
    }
    if (outputs->wav.file.stream != nullptr && !wav_end(&outputs->wav, error)) {
        return false;
    }
    std::string video_error;
    if (outputs->pipe_running) {
        outputs->pipe_running = false;
        if (!video_finish(&outputs->pipe, &video_error)) {
            *error = outputs->video.target + ": " + video_error;
            return false;
        }
    }
    if (!outputs->temporary_folder.empty() &&
        !video_add_sound(outputs->frames_video, outputs->wav.file.temporary, outputs->video.temporary,
                         outputs->video_file_args, &video_error)) {
        *error = outputs->video.target + ": " + video_error;
        return false;
    }
    for (FileReplacement* file : {&outputs->wav.file, &outputs->video}) {
        if (!file->temporary.empty() && !replacement_commit(file, error)) {
            return false;
        }
    }
    if (!outputs->temporary_folder.empty()) {
        std::error_code ignored;
        fs::remove_all(outputs->temporary_folder, ignored);
        outputs->temporary_folder.clear();
    }
    unlock_frames(&outputs->frames);  // only now: another capture's --force would remove these frames
    return true;
}

std::string outputs_discard(CaptureOutputs* outputs)
{
    std::vector<std::string> removed;
    std::vector<std::string> left;
    if (outputs->pipe_running) {
        video_abandon(&outputs->pipe);
        outputs->pipe_running = false;
    }
    FrameFolder& frames = outputs->frames;
    png_pool_stop(&frames.pool);
    const uint32_t written = frames.pool.written;
    uint32_t unlinked = 0;
    std::string first_left;
    for (uint32_t frame = 0; frame < written; frame++) {
        const std::string path = frame_file(frames.path, frames.pool.first + frame);
        if (unlink(path.c_str()) == 0 || errno == ENOENT) {
            unlinked += 1;
        } else if (first_left.empty()) {
            first_left = path + ": " + std::strerror(errno);
        }
    }
    const auto frames_in = [&](uint32_t count) {
        return std::to_string(count) + (count == 1 ? " frame in " : " frames in ") + frames.path;
    };
    if (unlinked > 0) {
        removed.push_back(frames_in(unlinked));
    }
    if (unlinked < written) {
        left.push_back(frames_in(written - unlinked) + " (" + first_left + ")");
    }
    frames.pool.written = 0;
    unlock_frames(&frames);
    for (auto folder = frames.made.rbegin(); folder != frames.made.rend(); ++folder) {
        rmdir(folder->c_str());  // only when empty: whatever else is there stays
    }
    // A temporary that only reserved its name is removed without a word.
    const bool begun[] = {outputs->wav.frames > 0, outputs->video_begun};
    FileReplacement* files[] = {&outputs->wav.file, &outputs->video};
    for (int i = 0; i < 2; i++) {
        const std::string temporary = files[i]->temporary;
        const std::string target = files[i]->target;
        replacement_abandon(files[i]);
        std::error_code failure;
        const bool gone = temporary.empty() || !fs::exists(fs::symlink_status(temporary, failure));
        if (!gone) {
            left.push_back("the unfinished new " + target + " (as " + temporary + ")");
        } else if (begun[i] && !temporary.empty() && !in_temporary_folder(*outputs, temporary)) {
            removed.push_back("the unfinished new " + target);  // an earlier file of that name stays
        }
    }
    if (!outputs->temporary_folder.empty()) {
        std::error_code failure;
        fs::remove_all(outputs->temporary_folder, failure);
        (failure ? left : removed).push_back("the temporary folder " + outputs->temporary_folder);
        outputs->temporary_folder.clear();
    }
    const auto listed = [](const std::vector<std::string>& items) {
        std::string text;
        for (size_t i = 0; i < items.size(); i++) {
            text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
        }
        return text;
    };
    std::string text = removed.empty() ? "" : "removed " + listed(removed);
    if (!left.empty()) {
        text += (text.empty() ? "" : "; ") + std::string("could not remove ") + listed(left);
    }
    return text;
}
