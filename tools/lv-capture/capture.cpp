// Drives the shell on a virtual clock (frame i at clock_base + floor(i * 1000 / fps)) and writes what it shows.
#include "tools/lv-capture/capture.h"

#include <libopenmpt/libopenmpt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/alloc.h"
#include "common/geometry.h"
#include "platform/headless/headless.h"
#include "platform/module_player.h"
#include "shell/startup.h"
#include "tools/common/png_writer.h"
#include "tools/lv-capture/positions.h"
#include "tools/lv-capture/progress.h"
#include "tools/lv-capture/video_pipe.h"
#include "tools/lv-capture/wav_file.h"

namespace {

struct Capture {
    CaptureOptions options;  // every path made absolute: the capture runs in the data folder
    std::vector<ReplayFrame> replay;
    uint32_t frame_limit = 0;  // 0: until the demo ends by itself
    uint32_t frames = 0;       // presented so far
    uint64_t audio_frames = 0;
    WavFile wav;
    VideoPipe video;
    bool video_running = false;
    std::string frames_video;  // what ffmpeg makes of the frames: the video itself, or one still to get its sound
    std::string sound_folder;  // a temporary folder for the frames' video and the WAV; empty when not needed
    Progress progress;
    bool stop_requested = false;
    std::string error;  // the first failure
};

std::string absolute(const std::string& path)
{
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

// The capture ends the demo the way a viewer would, with Escape, taken before the next frame.
void stop_demo(Capture* capture)
{
    if (!capture->stop_requested) {
        capture->stop_requested = true;
        headless_script.events.push_back({0, EVENT_END_KEY});
    }
}

void fail(Capture* capture, const std::string& error)
{
    if (capture->error.empty()) {
        capture->error = error;
    }
    stop_demo(capture);
}

std::string png_path(const Capture& capture)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", capture.frames);
    return capture.options.png_dir + name;
}

bool write_frame(Capture* capture, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                 std::string* error)
{
    if (!capture->options.png_dir.empty()) {
        uint8_t colours[3 * PALETTE_SIZE];
        for (int i = 0; i < PALETTE_SIZE; ++i) {
            colours[3 * i] = palette[i].red;
            colours[3 * i + 1] = palette[i].green;
            colours[3 * i + 2] = palette[i].blue;
        }
        // Frames come by the thousand: speed over the last bytes of size.
        if (!write_png_paletted(png_path(*capture), SURFACE_WIDTH, SURFACE_HEIGHT, surface, pitch, colours, error,
                                PngCompression::FAST)) {
            return false;
        }
    }
    return !capture->video_running || video_frame(&capture->video, surface, pitch, palette, error);
}

void on_present(void* context, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette)
{
    auto* capture = static_cast<Capture*>(context);
    if (!capture->error.empty()) {
        return;
    }
    std::string error;
    if (!write_frame(capture, surface, pitch, palette, &error)) {
        fail(capture, error);
        return;
    }
    capture->frames += 1;
    progress_update(&capture->progress, capture->frames);
    if (capture->frames == capture->frame_limit) {
        stop_demo(capture);
    }
}

bool write_audio(Capture* capture, const int16_t* stereo, uint32_t frames, std::string* error)
{
    capture->audio_frames += frames;
    return capture->wav.file == nullptr || wav_append(&capture->wav, stereo, frames, error);
}

void on_audio(void* context, const int16_t* stereo, uint32_t frames)
{
    auto* capture = static_cast<Capture*>(context);
    std::string error;
    if (capture->error.empty() && !write_audio(capture, stereo, frames, &error)) {
        fail(capture, error);
    }
}

// Frame i of the replay: the clock at clock_base plus its ms, the audio reporting its position.
void on_replay_frame(void* context, uint32_t index)
{
    const auto* capture = static_cast<const Capture*>(context);
    if (index < capture->replay.size()) {
        const ReplayFrame& frame = capture->replay[index];
        headless_clock = clock_base + frame.ms;
        headless_script.positions[0].position = {static_cast<int32_t>(frame.order), static_cast<int32_t>(frame.row)};
    }
}

// A module that cannot load or can never reach order 11 would keep the capture running for ever.
// *frames_to_end: about as many frames as the demo will draw, 0 when the module has no order 11.
bool check_module(const Capture& capture, uint32_t* frames_to_end, std::string* error)
{
    std::string why;
    openmpt_module* module = module_open("lv.xm", &why);
    if (module == nullptr) {
        *error = capture.options.data_dir + "/lv.xm: " + why;
        return false;
    }
    *frames_to_end = 0;
    if (openmpt_module_get_num_orders(module) > END_ORDER) {
        const double seconds = openmpt_module_set_position_order_row(module, END_ORDER, 0);
        *frames_to_end = static_cast<uint32_t>(seconds * capture.options.fps) + 1;
    }
    module_close(module);
    if (*frames_to_end == 0 && capture.frame_limit == 0) {
        *error = capture.options.data_dir + "/lv.xm never reaches order " + std::to_string(END_ORDER) +
                 ", so the demo never ends: give --frames";
        return false;
    }
    return true;
}

// A video with sound is made in two steps: the frames into a video of their own, which is then joined to the
// WAV. So it needs a WAV even when --wav was not asked for, and a place for both.
bool make_sound_folder(Capture* capture, std::string* error)
{
    const CaptureOptions& options = capture->options;
    if (options.video_path.empty() || !capture->replay.empty()) {
        return true;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "lv-capture-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        *error = folder + ": " + std::strerror(errno);
        return false;
    }
    capture->sound_folder = folder;
    capture->frames_video = folder + "/frames" + std::filesystem::path(options.video_path).extension().string();
    return true;
}

bool start_video(Capture* capture, std::string* error)
{
    const CaptureOptions& options = capture->options;
    if (options.video_path.empty()) {
        return true;
    }
    if (capture->frames_video.empty()) {
        capture->frames_video = options.video_path;
    }
    capture->video_running = video_start(&capture->video, capture->frames_video, options.fps, options.scale, error);
    return capture->video_running;
}

bool open_wav(Capture* capture, std::string* error)
{
    std::string path = capture->options.wav_path;
    if (path.empty() && !capture->sound_folder.empty()) {
        path = capture->sound_folder + "/music.wav";
    }
    return path.empty() || wav_open(&capture->wav, path, MUSIC_RATE, error);
}

// Everything that can fail before the first frame: the replay, the data folder, the module, the outputs.
bool prepare(Capture* capture, uint32_t* expected_frames, std::string* error)
{
    const CaptureOptions& options = capture->options;
    if (!options.video_path.empty() && std::filesystem::path(options.video_path).extension().empty()) {
        *error = options.video_path + ": --video needs a file name whose extension names the container, such as demo.mp4";
        return false;
    }
    if (!options.positions_path.empty() && !read_positions(options.positions_path, &capture->replay, error)) {
        return false;
    }
    capture->frame_limit = options.frames;
    if (!capture->replay.empty() && (capture->frame_limit == 0 || capture->replay.size() < capture->frame_limit)) {
        capture->frame_limit = static_cast<uint32_t>(capture->replay.size());
    }
    if (chdir(options.data_dir.c_str()) != 0) {
        *error = options.data_dir + ": " + std::strerror(errno);
        return false;
    }
    *expected_frames = capture->frame_limit;
    uint32_t frames_to_end = 0;
    if (capture->replay.empty()) {
        if (!check_module(*capture, &frames_to_end, error)) {
            return false;
        }
        if (*expected_frames == 0 || (frames_to_end != 0 && frames_to_end < *expected_frames)) {
            *expected_frames = frames_to_end;
        }
    }
    std::error_code made;
    if (!options.png_dir.empty() && !std::filesystem::create_directories(options.png_dir, made) && made) {
        *error = options.png_dir + ": " + made.message();
        return false;
    }
    return make_sound_folder(capture, error) && start_video(capture, error) && open_wav(capture, error);
}

void script_backend(Capture* capture)
{
    headless_script.keep_log = false;
    headless_script.frame_rate = capture->options.fps;
    headless_script.frame_limit = UINT32_MAX;
    headless_script.present = on_present;
    headless_script.present_context = capture;
    if (capture->replay.empty()) {
        headless_script.module_positions = true;
        headless_script.audio = on_audio;
        headless_script.audio_context = capture;
    } else {
        headless_script.positions = {{0, {0, 0}}};
        headless_script.frame = on_replay_frame;
        headless_script.frame_context = capture;
    }
}

// The music stops where the demo stops it, before its last frame is drawn: the rest of the last frame's
// time is silence, so the sound lasts exactly as long as the frames.
bool pad_audio(Capture* capture, std::string* error)
{
    const uint64_t total = uint64_t{capture->frames} * MUSIC_RATE / capture->options.fps;
    static const int16_t silence[2 * 1024] = {};
    while (capture->audio_frames < total) {
        const auto frames = static_cast<uint32_t>(std::min<uint64_t>(total - capture->audio_frames, 1024));
        if (!write_audio(capture, silence, frames, error)) {
            return false;
        }
    }
    return true;
}

// Completes every output, or on a failure (the first one wins) releases what was started.
void finish(Capture* capture)
{
    std::string error;
    if (capture->error.empty() && load_failed != 0) {
        capture->error = "cannot load the demo from " + capture->options.data_dir + "/lv.dat";
    }
    if (capture->error.empty() && capture->replay.empty() && !pad_audio(capture, &error)) {
        capture->error = error;
    }
    if (!wav_close(&capture->wav, &error) && capture->error.empty()) {
        capture->error = error;
    }
    if (capture->video_running && capture->frames == 0) {
        video_abandon(&capture->video);
    } else if (capture->video_running && !video_finish(&capture->video, &error) && capture->error.empty()) {
        capture->error = error;
    }
    if (!capture->sound_folder.empty()) {
        if (capture->error.empty() &&
            !video_add_sound(capture->frames_video, capture->wav.path, capture->options.video_path, &error)) {
            capture->error = error;
        }
        std::error_code ignored;
        std::filesystem::remove_all(capture->sound_folder, ignored);
    }
    progress_finish(&capture->progress, capture->frames);
}

}  // namespace

int run_capture(const CaptureOptions& options)
{
    static Capture capture;
    capture.options = options;
    for (std::string* path : {&capture.options.png_dir, &capture.options.wav_path, &capture.options.video_path,
                              &capture.options.positions_path}) {
        *path = absolute(*path);
    }
    std::string error;
    uint32_t expected_frames = 0;
    if (prepare(&capture, &expected_frames, &error)) {
        script_backend(&capture);
        progress_start(&capture.progress, expected_frames);
        demo_main();
    } else {
        capture.error = error;
    }
    finish(&capture);
    if (!capture.error.empty()) {
        std::fprintf(stderr, "lv-capture: %s\n", capture.error.c_str());
        return 1;
    }
    return 0;
}
