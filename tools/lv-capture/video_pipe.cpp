// Runs ffmpeg through posix_spawnp with an argument vector. The frames go first into a video of their own and
// the sound is joined afterwards, so ffmpeg never waits for audio that the capture has not yet rendered while
// the capture waits for ffmpeg to take a frame.
#include "tools/lv-capture/video_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "common/geometry.h"
#include "platform/palette_convert.h"
#include "platform/platform.h"
#include "tools/lv-capture/interrupt.h"
#include "tools/lv-capture/options.h"

extern char** environ;

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;

// The frames go to ffmpeg as pages of our own (vmsplice), which ffmpeg's read copies out of: nothing is copied
// into the pipe and no pipe pages are made. A frame must then not be drawn over before ffmpeg has read all of it:
// two frames take turns, and once the last page of one is in a pipe that holds less than a frame, every page of
// the one before has been read. The frames lie in huge pages, which the kernel takes hold of at a fraction of
// the cost of 4 KB ones.
#if defined(__linux__)
// The system's 64 KB pipe takes a frame in a score of steps, each waking ffmpeg and waiting for it; the largest
// pipe an unprivileged process may ask for (1 MB unless raised) takes most of one. A refusal only costs speed.
// True when frames may be lent.
bool prepare_pipe(int fd, size_t frame_bytes)
{
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    const int capacity = fcntl(fd, F_GETPIPE_SZ);
    return capacity > 0 && static_cast<size_t>(capacity) < frame_bytes;
}

ssize_t lend(int fd, const uint8_t* bytes, size_t size)
{
    iovec pages = {const_cast<uint8_t*>(bytes), size};
    return vmsplice(fd, &pages, 1, 0);
}

void prefer_huge_pages(void* start, size_t size)
{
    madvise(start, size, MADV_HUGEPAGE);
}
#else
bool prepare_pipe(int, size_t)
{
    return false;
}

ssize_t lend(int, const uint8_t*, size_t)
{
    return -1;
}

void prefer_huge_pages(void*, size_t) {}
#endif

bool allocate_frames(VideoPipe* video)
{
    const size_t whole = (video->frame_bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    for (uint8_t*& frame : video->frames) {
        frame = static_cast<uint8_t*>(std::aligned_alloc(HUGE_PAGE, whole));
        if (frame == nullptr) {
            return false;
        }
        prefer_huge_pages(frame, whole);
    }
    return true;
}

// Only once ffmpeg has ended: until then the pipe may still hold pages of them.
void release_frames(VideoPipe* video)
{
    for (uint8_t*& frame : video->frames) {
        std::free(frame);
        frame = nullptr;
    }
}

// The "file:" protocol keeps a name such as "-x", "pipe:1" or "http://..." a plain file name.
std::string as_file(const std::string& path)
{
    return "file:" + path;
}

std::vector<std::string> ffmpeg_command()
{
    return {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
}

// stdin_fd < 0: ffmpeg reads nothing on stdin. Its messages go to a temporary file, shown only when it fails;
// with `output_too` what it writes on stdout as well (ffprobe's answers).
// We ignore SIGPIPE to see write errors; ffmpeg gets the default back. It runs in a process group of its own,
// so that a Ctrl-C reaches only the capture, which ends it in order.
bool spawn_ffmpeg(const std::vector<std::string>& args, int stdin_fd, FfmpegRun* run, std::string* error,
                  bool output_too = false)
{
    run->messages = std::tmpfile();
    if (run->messages == nullptr) {
        *error = std::string("a temporary file for ffmpeg's messages: ") + std::strerror(errno);
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, fileno(run->messages), STDERR_FILENO);
    if (output_too) {
        posix_spawn_file_actions_adddup2(&actions, fileno(run->messages), STDOUT_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const int result = posix_spawnp(&run->pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        run->pid = -1;
        std::fclose(run->messages);
        run->messages = nullptr;
        if (result == ENOENT) {
            *error = "--video needs " + args[0] +
                     ", which is not installed or not on the PATH (on Debian: apt-get "
                     "install ffmpeg)";
        } else if (result == ENOSYS) {
            // The WebAssembly build under Node starts no other program.
            *error = "--video needs the native lv-capture: this build can't start ffmpeg";
        } else {
            *error = "cannot start " + args[0] + ": " + std::strerror(result);
        }
        return false;
    }
    return true;
}

std::string contents_of(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    return text;
}

// What ffmpeg said, on one line: its lines joined by "; ", each without the "[mp4 @ 0x55d0c1a2b3c0] " that
// names the part of ffmpeg speaking.
std::string messages_of(std::FILE* messages)
{
    const std::string text = contents_of(messages);
    std::string joined;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (const size_t tag_end = line.find("] "); line.starts_with("[") && line.find(" @ 0x") < tag_end) {
            line.erase(0, tag_end + 2);
        }
        if (!line.empty()) {
            joined += (joined.empty() ? "" : "; ") + line;
        }
        start = end + 1;
    }
    return joined;
}

// Told to end, ffmpeg gets SIGTERM, and SIGCONT too: a stopped process takes no signal until it is continued.
// One that has not ended after this long is killed.
constexpr int END_GRACE_MS = 5000;

void tell_to_end(pid_t pid)
{
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
}

// Waits for a child told to end, at most END_GRACE_MS before SIGKILL. The wait's errno, or 0.
int wait_ended(pid_t pid, int* status)
{
    for (int waited = 0;; waited += 10) {
        const pid_t ended = waitpid(pid, status, WNOHANG);
        if (ended == pid) {
            return 0;
        }
        if (ended < 0 && errno != EINTR) {
            return errno;
        }
        if (waited >= END_GRACE_MS) {
            kill(pid, SIGKILL);
            while (waitpid(pid, status, 0) < 0) {
                if (errno != EINTR) {
                    return errno;
                }
            }
            return 0;
        }
        usleep(10 * 1000);
    }
}

// An interruption ends ffmpeg at once (the capture then removes what it was writing); `stop` ends it here too.
// Until then ffmpeg takes what time its work takes; once told to end, at most END_GRACE_MS. `output`: all it
// wrote, as it wrote it.
bool wait_ffmpeg(FfmpegRun* run, bool stop, std::string* error, std::string* output = nullptr)
{
    int status = 0;
    int wait_error = 0;
    if (!stop) {
        while (waitpid(run->pid, &status, 0) < 0) {
            if (errno != EINTR) {
                wait_error = errno;
                break;
            }
            if (interrupting_signal() != 0) {
                stop = true;
                break;
            }
        }
    }
    if (stop) {
        tell_to_end(run->pid);
        wait_error = wait_ended(run->pid, &status);
    }
    run->pid = -1;
    const std::string messages = messages_of(run->messages);
    if (output != nullptr) {
        *output = contents_of(run->messages);
    }
    std::fclose(run->messages);
    run->messages = nullptr;
    if (wait_error != 0) {
        *error = std::string("waiting for ffmpeg: ") + std::strerror(wait_error);
        return false;
    }
    if (stop) {
        *error = "ffmpeg was stopped";
        return false;
    }
    if (WIFSIGNALED(status)) {
        *error = "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        *error = "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status));
    } else {
        return true;
    }
    if (!messages.empty()) {
        *error += ": " + messages;
    }
    return false;
}

bool run_ffmpeg(const std::vector<std::string>& args, std::string* error)
{
    FfmpegRun run;
    return spawn_ffmpeg(args, -1, &run, error) && wait_ffmpeg(&run, false, error);
}

// The value of tag `key` the file at path holds, as ffprobe reads it back ("" when it holds none).
bool read_back_tag(const std::string& path, const std::string& key, std::string* value, std::string* error)
{
    FfmpegRun run;
    const std::vector<std::string> args = {
        "ffprobe", "-v", "quiet", "-show_entries", "format_tags=" + key, "-of", "default=nw=1:nk=1", as_file(path)};
    if (!spawn_ffmpeg(args, -1, &run, error, true) || !wait_ffmpeg(&run, false, error, value)) {
        return false;
    }
    if (value->ends_with('\n')) {
        value->pop_back();
    }
    return true;
}

std::string frame_size(uint32_t scale)
{
    return std::to_string(SURFACE_WIDTH * scale) + "x" + std::to_string(SURFACE_HEIGHT * scale);
}

void close_fd(int* fd)
{
    if (*fd >= 0) {
        close(*fd);
        *fd = -1;
    }
}

// Each pixel `scale` times; a fixed count, so that the compiler turns it into lane shuffles.
template <size_t SCALE>
void widen_row(const uint32_t* __restrict in, uint32_t* __restrict out)
{
    for (size_t x = 0; x < SURFACE_WIDTH; ++x) {
        for (size_t k = 0; k < SCALE; ++k) {
            out[x * SCALE + k] = in[x];
        }
    }
}

using WidenFn = void (*)(const uint32_t* __restrict, uint32_t* __restrict);
constexpr WidenFn WIDEN[] = {nullptr, nullptr, widen_row<2>, widen_row<3>, widen_row<4>};
static_assert(std::size(WIDEN) == MAX_VIDEO_SCALE + 1, "a widening for every scale");

// The display's own conversion straight into the buffer that goes to ffmpeg, into the first row of every
// `scale`; each such row is then widened into the row below it, which is copied over the others.
void convert_frame(VideoPipe* video, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette)
{
    const size_t scale = video->scale;
    const size_t row_bytes = SURFACE_WIDTH * scale * BYTES_PER_PIXEL;
    uint8_t* frame = video->frames[video->next];
    convert_frame(palette, PixelOrder::RGBA, surface, pitch, frame, static_cast<int32_t>(scale * row_bytes),
                  video->table);
    if (scale == 1) {
        return;
    }
    const WidenFn widen = WIDEN[scale];
    for (int32_t y = 0; y < SURFACE_HEIGHT; ++y) {
        uint8_t* block = frame + static_cast<size_t>(y) * scale * row_bytes;
        uint8_t* wide = block + row_bytes;
        widen(reinterpret_cast<const uint32_t*>(block), reinterpret_cast<uint32_t*>(wide));
        std::memcpy(block, wide, row_bytes);
        for (size_t k = 2; k < scale; ++k) {
            std::memcpy(block + k * row_bytes, wide, row_bytes);
        }
    }
}

// The RGBA frames as YUV 4:2:0, which plays everywhere (the demo's gray pictures lose nothing to its halved
// chroma), by the BT.709 matrix at limited range, as HD video is, and tagged so: untagged, players guess, and
// guess differently.
void add_colour(std::vector<std::string>* args)
{
    args->insert(args->end(), {"-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-colorspace",
                               "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"});
}

void add_file_args(std::vector<std::string>* args, const std::vector<std::string>& file_args, const std::string& path)
{
    args->insert(args->end(), file_args.begin(), file_args.end());
    args->push_back(as_file(path));
}

}  // namespace

std::vector<std::string> video_file_args(const std::string& path, const std::vector<std::string>& tags)
{
    std::vector<std::string> args;
    for (const std::string& tag : tags) {
        args.insert(args.end(), {"-metadata", tag});
    }
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mp4" || extension == ".m4v" || extension == ".mov") {
        args.insert(args.end(), {"-movflags", "+faststart"});
    }
    return args;
}

bool video_probe(const std::string& path, uint32_t fps, uint32_t scale, bool sound,
                 const std::vector<std::string>& file_args, std::string* error)
{
    std::vector<std::string> args = ffmpeg_command();
    args.insert(args.end(),
                {"-f", "lavfi", "-i", "color=c=black:s=" + frame_size(scale) + ":r=" + std::to_string(fps)});
    if (sound) {
        args.insert(args.end(),
                    {"-f", "lavfi", "-i", "anullsrc=r=" + std::to_string(MUSIC_RATE) + ":cl=stereo", "-map", "1:a"});
    }
    args.insert(args.end(), {"-map", "0:v", "-t", "0.1"});
    add_colour(&args);
    add_file_args(&args, file_args, path);
    return run_ffmpeg(args, error);
}

bool video_tags_kept(const std::string& path, const std::vector<std::string>& tags, std::string* error)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    for (const std::string& tag : tags) {
        const std::string key = tag.substr(0, tag.find('='));
        const std::string value = tag.substr(key.size() + 1);
        std::string kept;
        if (!read_back_tag(path, key, &kept, error)) {
            return false;
        }
        if (kept.empty() && !value.empty()) {
            *error = "--tag " + key + "=...: the " + extension + " container does not keep the tag " + key +
                     ": give a key it keeps (such as title, artist, date or comment) or another container";
            return false;
        }
        if (kept != value) {
            *error = "--tag " + key + "=...: the " + extension + " container keeps its value as \"" + kept + "\"";
            return false;
        }
    }
    return true;
}

bool video_start(VideoPipe* video, const std::string& path, uint32_t fps, uint32_t scale,
                 const std::vector<std::string>& file_args, std::string* error)
{
    video->scale = scale;
    video->frame_bytes = size_t{SURFACE_WIDTH} * SURFACE_HEIGHT * BYTES_PER_PIXEL * scale * scale;
    if (!allocate_frames(video)) {
        release_frames(video);
        *error = "out of memory for the video's frames";
        return false;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        release_frames(video);
        return false;
    }
    video->lends = prepare_pipe(fds[1], video->frame_bytes);
    std::vector<std::string> args = ffmpeg_command();
    // PixelOrder::RGBA is the word 0xAABBGGRR: red first in a little-endian CPU's memory, alpha first in a
    // big-endian one's.
    const char* const bytes = std::endian::native == std::endian::little ? "rgba" : "abgr";
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", bytes, "-video_size", frame_size(scale), "-framerate",
                             std::to_string(fps), "-i", "pipe:0"});
    add_colour(&args);
    add_file_args(&args, file_args, path);
    const bool started = spawn_ffmpeg(args, fds[0], &video->ffmpeg, error);
    close(fds[0]);
    video->fd = fds[1];
    if (!started) {
        close_fd(&video->fd);
        release_frames(video);
    }
    return started;
}

bool video_frame(VideoPipe* video, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                 std::string* error)
{
    convert_frame(video, surface, pitch, palette);
    const uint8_t* bytes = video->frames[video->next];
    video->next ^= 1;
    size_t left = video->frame_bytes;
    while (left > 0) {
        const ssize_t written = video->lends ? lend(video->fd, bytes, left) : write(video->fd, bytes, left);
        if (written < 0 && errno == EINTR && interrupting_signal() == 0) {
            continue;
        }
        if (written < 0) {
            const int write_error = errno;
            *error = std::string("writing to ffmpeg: ") + std::strerror(write_error);
            if (write_error == EPIPE) {
                video_finish(video, error);  // ffmpeg gave up: what it said is the reason
            }
            return false;
        }
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool video_finish(VideoPipe* video, std::string* error)
{
    close_fd(&video->fd);
    const bool finished = video->ffmpeg.pid < 0 || wait_ffmpeg(&video->ffmpeg, false, error);
    release_frames(video);
    return finished;
}

void video_abandon(VideoPipe* video)
{
    close_fd(&video->fd);
    std::string ignored;
    if (video->ffmpeg.pid > 0) {
        wait_ffmpeg(&video->ffmpeg, true, &ignored);
    }
    release_frames(video);
}

bool video_add_sound(const std::string& video, const std::string& wav, const std::string& path,
                     const std::vector<std::string>& file_args, std::string* error)
{
    std::vector<std::string> args = ffmpeg_command();
    args.insert(args.end(), {"-i", as_file(video), "-i", as_file(wav), "-map", "0:v", "-map", "1:a", "-c:v", "copy"});
    add_file_args(&args, file_args, path);
    return run_ffmpeg(args, error);
}
