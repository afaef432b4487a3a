// lv-capture's outputs: all checked before the first frame, each written beside its target, and at the end
// either all put in place or all removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/replace_file.h"
#include "tools/lv-capture/options.h"
#include "tools/lv-capture/png_pool.h"
#include "tools/lv-capture/video_pipe.h"
#include "tools/lv-capture/wav_file.h"

// The file in a frame folder that holds it for one capture (an flock, which the system releases however the
// capture ends; the file of a killed one is taken over).
constexpr const char* FOLDER_LOCK_NAME = ".lv-capture.lock";

struct FrameFolder {
    std::string path;               // empty without --png
    std::vector<std::string> made;  // the folders this capture created for it, outermost first
    int lock = -1;                  // FOLDER_LOCK_NAME in it, held
    PngPool pool;                   // its written frames are this capture's
};

struct CaptureOutputs {
    FrameFolder frames;
    WavFile wav;            // --wav, or the video's sound in the temporary folder; open when target set
    FileReplacement video;  // the finished video's temporary beside --video, written by ffmpeg
    VideoPipe pipe;
    bool pipe_running = false;
    bool video_begun = false;      // ffmpeg has had a frame
    std::string frames_video;      // what the pipe writes: the video's temporary, or a first video without sound
    std::string temporary_folder;  // for the video without sound and its WAV; empty when not needed
    std::vector<std::string> video_file_args;  // for the finished video: its tags, its index's place
};

// A name the capture takes in its frame folder: a frame's or the lock's.
bool is_frame_folder_name(const std::string& name);

// Everything that can be checked before rendering: the frame folder made, writable and held by this capture alone,
// with no frames of an earlier capture in it (or those removed, with --force) and no temporaries of a killed one;
// the WAV's and the video's temporaries made; ffmpeg able to write the video's container; the frame pipe started.
// `sound`: the video gets the music.
bool outputs_prepare(CaptureOutputs* outputs, const CaptureOptions& options, bool sound, std::string* error);
// The next frame; the palette is 256 entries.
bool outputs_frame(CaptureOutputs* outputs, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                   std::string* error);
bool outputs_audio(CaptureOutputs* outputs, const int16_t* stereo, uint32_t frames, std::string* error);
// Writes the last frames, finishes the video (the frames, then the sound joined) and puts every file in place.
bool outputs_commit(CaptureOutputs* outputs, std::string* error);
// Removes whatever the capture wrote, leaving every earlier file as it was. Returns what was removed and what
// could not be, as "removed 312 frames in DIR, the unfinished new FILE and the temporary folder DIR", then
// "; could not remove 2 frames in DIR (DIR/frame-000007.png: Is a directory)"; or "" when nothing was written.
std::string outputs_discard(CaptureOutputs* outputs);
