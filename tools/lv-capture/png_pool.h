// PNG frames compressed on worker threads and written by the capture's own thread, in order: zlib is most of a
// PNG capture's time, and frames are independent. A frame in flight lives only in memory, so an interrupted
// capture leaves no file that was not complete.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/state.h"

// Each worker has two frames in flight, one it compresses and one waiting: the memory stays fixed whatever the
// length of the capture.
constexpr uint32_t FRAMES_PER_JOB = 2;
constexpr uint32_t MAX_JOBS = 64;
// The message of every allocation that fails under a memory limit.
constexpr const char* OUT_OF_MEMORY = "out of memory";

struct PngSlot {
    std::vector<uint8_t> pixels;  // the surface, SURFACE_WIDTH bytes a row
    uint8_t colours[768];
    std::vector<uint8_t> png;  // the whole file once compressed
    bool done = false;
    bool failed = false;
    bool out_of_memory = false;  // a worker's allocation failed
};

struct PngPool {
    std::string folder;
    std::vector<PngSlot> slots;  // frame k in slot k % size while in flight
    std::vector<std::thread> workers;
    std::mutex lock;
    std::condition_variable wanted;  // a frame to compress, or the end
    std::condition_variable done;    // a frame compressed
    uint32_t submitted = 0;          // frames handed in
    uint32_t taken = 0;              // frames a worker has started on
    uint32_t written = 0;            // the first frame's file up to this one exclusive are on disk
    uint32_t first = 0;              // the number of the first frame's file: a section's keeps a whole capture's
    bool ending = false;
};

// The number of cores this process may run on, at most MAX_JOBS.
uint32_t default_jobs();

// jobs 1 compresses each frame as it comes, on the calling thread. The workers take no signals: they reach
// the capture's own thread, where a blocked write or wait returns early.
bool png_pool_start(PngPool* pool, const std::string& folder, uint32_t jobs, std::string* error);
// "DIR/frame-000000.png"
std::string frame_file(const std::string& folder, uint32_t frame);

// Frame `pool->submitted`, copied; writes the frames compressed so far, and waits while all slots are in flight.
bool png_pool_frame(PngPool* pool, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                    std::string* error);
// Writes every frame still in flight and stops the workers.
bool png_pool_finish(PngPool* pool, std::string* error);
// Stops the workers and drops the frames in flight; the files written stay (pool->written says how many).
void png_pool_stop(PngPool* pool);
