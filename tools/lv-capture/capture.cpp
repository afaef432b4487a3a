// Drives the shell on a virtual clock (frame i at clock_base + floor(i * 1000 / fps)) and writes what it shows.
#include "tools/lv-capture/capture.h"

#include <libopenmpt/libopenmpt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>

#include "assets/archive_format.h"
#include "common/alloc.h"
#include "common/geometry.h"
#include "common/printable.h"
#include "common/regular_file.h"
#include "engine/fade.h"
#include "platform/headless/headless.h"
#include "platform/module_player.h"
#include "shell/startup.h"
#include "tools/lv-capture/flash_analysis.h"
#include "tools/lv-capture/flash_report.h"
#include "tools/lv-capture/interrupt.h"
#include "tools/lv-capture/outputs.h"
#include "tools/lv-capture/positions.h"
#include "tools/lv-capture/progress.h"

namespace {

// libopenmpt's duration counts every loop and jump up to the first repetition; the margin covers the rounding
// of the last frames.
constexpr double END_MARGIN_SECONDS = 2.0;

struct Capture {
    CaptureOptions given;    // as the user gave them, for the messages
    CaptureOptions options;  // every path made absolute: the capture runs in the data folder
    std::vector<std::pair<std::string, std::string>> shown_as;  // absolute or temporary names, and the user's
    std::vector<ReplayFrame> replay;
    uint32_t frame_limit = 0;    // 0: until the demo ends by itself
    uint32_t module_frames = 0;  // the module's whole length in frames, margin included; 0 when not bounded
    double module_seconds = 0;
    uint32_t frames = 0;  // presented so far
    // The section written: frames first_frame to end_frame exclusive, and the samples of their time.
    uint32_t first_frame = 0;
    uint32_t end_frame = UINT32_MAX;
    uint64_t audio_frames = 0;  // rendered so far, those before the section included
    CaptureOutputs outputs;
    bool analysing = false;  // --flash-report or --flash-check
    FlashAnalysis flashes;
    std::vector<FramePosition> positions;  // of every frame, for the flash report
    FileReplacement flash_report;
    Progress progress;
    bool stop_requested = false;
    std::string error;  // the first failure
};

// Made absolute and without a trailing '/'; false when the working folder it is relative to is gone.
bool make_absolute(std::string* path, std::string* error)
{
    if (path->empty()) {
        return true;
    }
    std::error_code failure;
    std::string made = std::filesystem::absolute(*path, failure).lexically_normal().string();
    if (failure) {
        *error = *path + ": no working folder to find it in: " + failure.message();
        return false;
    }
    while (made.size() > 1 && made.back() == '/') {
        made.pop_back();
    }
    *path = made;
    return true;
}

// A message with the names the user gave in place of the absolute and temporary ones.
std::string shown(const Capture& capture, std::string text)
{
    for (const auto& [name, given] : capture.shown_as) {
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + given.size())) {
            text.replace(at, name.size(), given);
        }
    }
    return text;
}

// The longest names first, so that a folder's name does not take the place of a file's inside it.
void show_as(Capture* capture, const std::string& name, const std::string& given)
{
    if (!name.empty() && name != given) {
        auto& names = capture->shown_as;
        auto at = std::find_if(names.begin(), names.end(),
                               [&](const auto& known) { return known.first.size() < name.size(); });
        names.insert(at, {name, given});
    }
}

// The capture ends the demo the way a viewer would, with Escape, taken before the next frame.
void stop_demo(Capture* capture)
{
    if (!capture->stop_requested) {
        capture->stop_requested = true;
        headless_script.events.push_back({0, ESCAPE_PRESSED});
    }
}

void fail(Capture* capture, const std::string& error)
{
    if (capture->error.empty()) {
        capture->error = error;
    }
    stop_demo(capture);
}

std::string never_ends_error(const Capture& capture)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", capture.module_seconds);
    return capture.options.data_dir + "/lv.xm never reached order " + std::to_string(END_ORDER) + " in the " + seconds +
           " s it plays before repeating itself (it loops back or jumps over it), so the demo never "
           "ends: give --frames";
}

void present_frame(Capture* capture, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette)
{
    if (!capture->error.empty() || interrupting_signal() != 0) {
        stop_demo(capture);
        return;
    }
    std::string error;
    const bool in_section = capture->frames >= capture->first_frame && capture->frames < capture->end_frame;
    if (in_section && !outputs_frame(&capture->outputs, surface, pitch, palette, &error)) {
        fail(capture, error);
        return;
    }
    if (capture->analysing) {
        flash_analysis_frame(&capture->flashes, surface, pitch, palette);
        capture->positions.push_back({music_order, music_row});
    }
    capture->frames += 1;
    progress_update(&capture->progress, capture->frames);
    if (capture->frames == capture->frame_limit) {
        stop_demo(capture);
    } else if (capture->frames == capture->module_frames && music_order != END_ORDER) {
        fail(capture, never_ends_error(*capture));
    }
}

// The frame pool's slots, the flash analysis's tables, ffmpeg's messages: an allocation that fails under a memory
// limit ends the capture as any failure does, its outputs removed.
void on_present(void* context, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette)
{
    auto* capture = static_cast<Capture*>(context);
    try {
        present_frame(capture, surface, pitch, palette);
    } catch (const std::bad_alloc&) {
        fail(capture, OUT_OF_MEMORY);
    }
}

// The samples of the section's frames alone: from the first frame's moment to the end frame's.
bool write_audio(Capture* capture, const int16_t* stereo, uint32_t frames, std::string* error)
{
    const uint32_t fps = capture->options.fps;
    const uint64_t from = uint64_t{capture->first_frame} * MUSIC_RATE / fps;
    const uint64_t to = capture->end_frame == UINT32_MAX ? UINT64_MAX : uint64_t{capture->end_frame} * MUSIC_RATE / fps;
    const uint64_t start = capture->audio_frames;
    capture->audio_frames += frames;
    const uint64_t begin = std::clamp(from, start, start + frames);
    const uint64_t end = std::clamp(to, begin, start + frames);
    return begin == end ||
           outputs_audio(&capture->outputs, stereo + 2 * (begin - start), static_cast<uint32_t>(end - begin), error);
}

void on_audio(void* context, const int16_t* stereo, uint32_t frames)
{
    auto* capture = static_cast<Capture*>(context);
    std::string error;
    try {
        if (capture->error.empty() && interrupting_signal() == 0 && !write_audio(capture, stereo, frames, &error)) {
            fail(capture, error);
        }
    } catch (const std::bad_alloc&) {
        fail(capture, OUT_OF_MEMORY);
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

// Run from the wrong folder, a newcomer reads where the data is looked for.
std::string data_file_failure(const std::string& data_dir, const char* name, const std::string& why)
{
    const bool missing = why == std::strerror(ENOENT);
    return data_dir + "/" + name + ": " + why + (missing ? "; --data names the folder holding lv.dat and lv.xm" : "");
}

// The frames drawn in `seconds` at `fps`, the first at 0 included.
double frame_count(double seconds, uint32_t fps)
{
    return std::floor(seconds * fps) + 1;
}

// A module that cannot load, or never reaches order 11, would keep the capture running for ever: without
// --frames it is refused, or the capture stops where the module would repeat itself. *frames_to_end: about as
// many frames as the demo will draw.
bool check_module(Capture* capture, uint32_t* frames_to_end, std::string* error)
{
    const CaptureOptions& options = capture->options;
    std::string why;
    openmpt_module* module = module_open("lv.xm", &why);
    if (module == nullptr) {
        *error = data_file_failure(options.data_dir, "lv.xm", why);
        return false;
    }
    capture->module_seconds = openmpt_module_get_duration_seconds(module);
    // A length libopenmpt can't give (loops that nest over channels make it infinite) bounds nothing.
    const bool measured = std::isfinite(capture->module_seconds) && capture->module_seconds >= 0 &&
                          frame_count(capture->module_seconds + END_MARGIN_SECONDS, options.fps) < UINT32_MAX;
    *frames_to_end = 0;
    if (measured && openmpt_module_get_num_orders(module) > END_ORDER) {
        const double seconds = openmpt_module_set_position_order_row(module, END_ORDER, 0);
        if (std::isfinite(seconds) && seconds >= 0) {
            *frames_to_end =
                static_cast<uint32_t>(frame_count(std::min(seconds, capture->module_seconds), options.fps));
        }
    }
    module_close(module);
    if (capture->frame_limit != 0) {
        return true;
    }
    if (!measured) {
        *error =
            options.data_dir + "/lv.xm has a length libopenmpt can't measure (" +
            (std::isfinite(capture->module_seconds) ? "longer than a capture counts frames" : "its loops never end") +
            "), so the demo's end can't be found: give --frames";
        return false;
    }
    if (*frames_to_end == 0) {
        *error = options.data_dir + "/lv.xm has no order " + std::to_string(END_ORDER) +
                 ", so the demo never ends: give --frames";
        return false;
    }
    capture->module_frames =
        static_cast<uint32_t>(frame_count(capture->module_seconds + END_MARGIN_SECONDS, options.fps));
    return true;
}

// Opened as start-up opens it: a missing or unreadable archive is one line here, where start-up would name every
// entry as missing.
bool check_archive(const CaptureOptions& options, std::string* error)
{
    std::string why;
    std::FILE* archive = open_regular_file(ARCHIVE_PATH, &why);
    if (archive == nullptr) {
        *error = data_file_failure(options.data_dir, ARCHIVE_PATH, why);
        return false;
    }
    std::fclose(archive);
    return true;
}

// Every output a regular file or a new name, and none another one or one of the inputs: the capture would read
// what it is replacing, or write one file twice. Paths in `options` are absolute; `given` has the user's names for the message.
bool outputs_apart(const CaptureOptions& options, const CaptureOptions& given, std::string* error)
{
    struct Named {
        const char* what;
        std::string path;
        std::string shown;
    };
    const std::string data = options.data_dir + "/";
    const Named outputs[] = {{"--wav", options.wav_path, given.wav_path},
                             {"--video", options.video_path, given.video_path},
                             {"--flash-report", options.flash_report_path, given.flash_report_path}};
    const Named inputs[] = {{"the position log", options.positions_path, given.positions_path},
                            {"the archive", data + ARCHIVE_PATH, given.data_dir + "/" + ARCHIVE_PATH},
                            {"the module", data + "lv.xm", given.data_dir + "/lv.xm"}};
    // The frames take their names in the folder whatever is there, and --force removes what has them.
    if (!options.png_dir.empty()) {
        for (const Named& named : {outputs[0], outputs[1], outputs[2], inputs[0]}) {
            const std::filesystem::path path = named.path;
            if (!named.path.empty() && same_file(path.parent_path().string(), options.png_dir) &&
                is_frame_folder_name(path.filename().string())) {
                *error = named.shown + " is a name the frames in " + given.png_dir + " take: " + named.what +
                         " needs another";
                return false;
            }
        }
    }
    for (size_t i = 0; i < std::size(outputs); i++) {
        const Named& output = outputs[i];
        std::string why;
        if (output.path.empty()) {
            continue;
        }
        if (!output_may_replace(output.path.c_str(), &why)) {
            *error = output.shown + ": " + why;
            return false;
        }
        for (size_t j = i + 1; j < std::size(outputs); j++) {
            if (!outputs[j].path.empty() && same_file(output.path, outputs[j].path)) {
                *error = std::string(output.what) + " and " + outputs[j].what + " both name " + output.shown +
                         ": give each output a name of its own";
                return false;
            }
        }
        for (const Named& input : inputs) {
            if (!input.path.empty() && same_file(output.path, input.path)) {
                *error =
                    output.shown + " is " + input.what + " the capture reads: " + output.what + " can't replace it";
                return false;
            }
        }
    }
    return true;
}

// Everything that can fail before the first frame: the replay, the data folder, the module, the outputs.
bool prepare(Capture* capture, uint32_t* expected_frames, std::string* error)
{
    const CaptureOptions& options = capture->options;
    if (!outputs_apart(options, capture->given, error)) {
        return false;
    }
    if (!options.video_path.empty() && std::filesystem::path(options.video_path).extension().empty()) {
        *error =
            options.video_path + ": --video needs a file name whose extension names the container, such as demo.mp4";
        return false;
    }
    if (!options.positions_path.empty() &&
        !read_positions(options.positions_path, options.frames, &capture->replay, error)) {
        return false;
    }
    capture->frame_limit = options.frames;
    capture->first_frame = section_first_frame(options);
    capture->end_frame = section_end_frame(options);
    const bool section = capture->first_frame != 0 || capture->end_frame != UINT32_MAX;
    if (options.frames != 0 && section) {
        capture->end_frame = std::min<uint64_t>(capture->end_frame, uint64_t{capture->first_frame} + options.frames);
    }
    // A section that ends before the demo does draws one frame more, unwritten: its music sounds to the end frame's
    // moment, as in a whole capture, where a frame after it is always drawn.
    if (capture->end_frame != UINT32_MAX) {
        capture->frame_limit = capture->end_frame + 1;
    }
    if (!capture->replay.empty() && (capture->frame_limit == 0 || capture->replay.size() < capture->frame_limit)) {
        capture->frame_limit = static_cast<uint32_t>(capture->replay.size());
    }
    if (chdir(options.data_dir.c_str()) != 0) {
        *error = options.data_dir + ": " + std::strerror(errno);
        return false;
    }
    *expected_frames = capture->frame_limit;
    if (capture->replay.empty()) {
        uint32_t frames_to_end = 0;
        if (!check_module(capture, &frames_to_end, error)) {
            return false;
        }
        if (*expected_frames == 0 || frames_to_end < *expected_frames) {
            *expected_frames = frames_to_end;
        }
    }
    if (!check_archive(options, error)) {
        return false;
    }
    const bool prepared = outputs_prepare(&capture->outputs, options, capture->replay.empty(), error);
    if (!capture->outputs.video.temporary.empty()) {
        show_as(capture, "file:" + capture->outputs.video.temporary, capture->given.video_path);
        show_as(capture, capture->outputs.video.temporary, capture->given.video_path);
    }
    show_as(capture, capture->outputs.wav.file.temporary, capture->given.wav_path);
    if (prepared && !options.flash_report_path.empty()) {
        if (!replacement_begin(&capture->flash_report, options.flash_report_path, error)) {
            return false;
        }
        show_as(capture, capture->flash_report.temporary, capture->given.flash_report_path);
    }
    capture->analysing = !options.flash_report_path.empty() || options.flash_check;
    if (capture->analysing) {
        flash_analysis_start(&capture->flashes, options.fps, SURFACE_WIDTH, SURFACE_HEIGHT);
    }
    return prepared;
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

// "4000 frames, 80.00 s at 50 fps: frames/frame-000000.png to frame-003999.png, music.wav and demo.mp4". A
// replay's frames are drawn at its log's times, whatever the frame rate: "312 frames of run.log, the last at 6.24 s".
std::string summary(const Capture& capture)
{
    const CaptureOptions& options = capture.options;
    // A section's frames are those written, numbered from its first.
    const uint32_t first = std::min(capture.frames, capture.first_frame);
    const uint32_t frames = std::min(capture.frames, capture.end_frame) - first;
    char timing[64];
    if (capture.replay.empty() || capture.frames == 0) {
        std::snprintf(timing, sizeof timing, ", %.2f s at %u fps", static_cast<double>(frames) / options.fps,
                      options.fps);
        if (first != 0) {
            const size_t used = std::strlen(timing);
            std::snprintf(timing + used, sizeof timing - used, " from %.2f s",
                          static_cast<double>(options.start_ms) / 1000);
        }
    } else {
        std::snprintf(timing, sizeof timing, ", the last at %.2f s", capture.replay[capture.frames - 1].ms / 1000.0);
    }
    std::string head = std::to_string(frames) + (frames == 1 ? " frame" : " frames") +
                       (capture.replay.empty() ? "" : " of " + options.positions_path) + timing;
    std::vector<std::string> files;
    if (!options.png_dir.empty() && frames > 0) {
        std::string last = std::filesystem::path(frame_file("", first + frames - 1)).filename().string();
        files.push_back(frame_file(options.png_dir, first) + (frames > 1 ? " to " + last : ""));
    }
    for (const std::string* path : {&options.wav_path, &options.video_path, &options.flash_report_path}) {
        if (!path->empty()) {
            files.push_back(*path);
        }
    }
    std::string text = head;
    for (size_t i = 0; i < files.size(); i++) {
        text += (i == 0 ? ": " : i + 1 == files.size() ? " and " : ", ") + files[i];
    }
    return files.empty() ? text + ", rendered without output" : text;
}

FlashFindings findings(const Capture& capture)
{
    return {&capture.flashes.seconds, &capture.positions, capture.options.fps};
}

bool write_flash_report(Capture* capture, std::string* error)
{
    if (!capture->analysing) {
        return true;
    }
    flash_analysis_finish(&capture->flashes);
    if (capture->flash_report.stream == nullptr) {
        return true;
    }
    const std::string text = flash_report_text(findings(*capture));
    if (std::fwrite(text.data(), 1, text.size(), capture->flash_report.stream) != text.size()) {
        *error = replacement_write_error(capture->flash_report);
        return false;
    }
    return true;
}

// Completes every output, or on a failure or an interruption removes what was written. The exit status.
int finish(Capture* capture)
{
    std::string error = capture->error;
    if (error.empty() && load_failed != 0) {
        error = capture->options.data_dir + "/" + ARCHIVE_PATH + ": the demo cannot load it (lv-pack check " +
                capture->options.data_dir + "/" + ARCHIVE_PATH + " tells why)";
    }
    // A demo that stopped at its start (a module that passed the check but could not be played, under a memory
    // limit say) has said why on the line before; a capture of no frame is no success.
    if (error.empty() && interrupting_signal() == 0 && capture->frames == 0) {
        error = "the demo stopped before its first frame (its own line above says why): nothing was captured";
    }
    if (error.empty() && interrupting_signal() == 0 && capture->replay.empty()) {
        pad_audio(capture, &error);
    }
    // The report is written before the other outputs are put in place, so that it can hardly fail after them.
    const bool complete =
        error.empty() && interrupting_signal() == 0 && write_flash_report(capture, &error) &&
        outputs_commit(&capture->outputs, &error) &&
        (capture->flash_report.temporary.empty() || replacement_commit(&capture->flash_report, &error));
    progress_finish(&capture->progress, capture->frames);
    if (complete) {
        std::fprintf(stderr, "lv-capture: %s\n", printable(shown(*capture, summary(*capture))).c_str());
        if (capture->analysing) {
            std::printf("%s\n", flash_summary(findings(*capture)).c_str());
        }
        return capture->options.flash_check && flashes_fail(findings(*capture)) ? 1 : 0;
    }
    replacement_abandon(&capture->flash_report);
    const std::string removed = shown(*capture, outputs_discard(&capture->outputs));
    if (const int signal_number = interrupting_signal(); signal_number != 0) {
        std::fprintf(stderr, "lv-capture: interrupted by %s: %s\n", interrupt_name(signal_number),
                     removed.empty() ? "nothing had been written" : printable(removed).c_str());
        return 128 + signal_number;
    }
    std::fprintf(stderr, "lv-capture: %s\n", printable(shown(*capture, error)).c_str());
    if (!removed.empty()) {
        std::fprintf(stderr, "lv-capture: %s\n", printable(removed).c_str());
    }
    return 1;
}

}  // namespace

int run_capture(const CaptureOptions& options)
{
    static Capture capture;
    capture.given = options;
    capture.options = options;
    bool absolute = true;
    for (std::string* path : {&capture.options.png_dir, &capture.options.wav_path, &capture.options.video_path,
                              &capture.options.positions_path, &capture.options.flash_report_path}) {
        absolute = absolute && make_absolute(path, &capture.error);
    }
    show_as(&capture, capture.options.png_dir, options.png_dir);
    show_as(&capture, capture.options.wav_path, options.wav_path);
    show_as(&capture, capture.options.video_path, options.video_path);
    show_as(&capture, capture.options.positions_path, options.positions_path);
    show_as(&capture, capture.options.flash_report_path, options.flash_report_path);
    uint32_t expected_frames = 0;
    try {
        if (absolute && prepare(&capture, &expected_frames, &capture.error) && interrupting_signal() == 0) {
            script_backend(&capture);
            gentle_flashes = options.gentle;
            progress_start(&capture.progress, expected_frames);
            demo_main();
        }
    } catch (const std::bad_alloc&) {
        if (capture.error.empty()) {
            capture.error = OUT_OF_MEMORY;
        }
    }
    return finish(&capture);
}
