// The frames in a ring of slots: the capture's thread fills the next free one and writes the oldest once it is
// compressed; the workers take the slots in order.
#include "tools/lv-capture/png_pool.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <system_error>

#include "common/geometry.h"
#include "tools/common/png_writer.h"
#include "tools/common/replace_file.h"

namespace {

// Frames come by the thousand: speed over the last bytes of size.
constexpr PngCompression COMPRESSION = PngCompression::FAST;

#if defined(__EMSCRIPTEN__)
constexpr bool HAS_THREADS = false;  // the wasm build runs without them: one job, whatever --jobs says
#else
constexpr bool HAS_THREADS = true;
#endif

// Flattens the palette to red, green, blue triplets: entry 2 fills bytes 6 to 8. The slot keeps
// its own copy, so each frame has the palette of its moment.
void palette_colours(const PaletteEntry* palette, uint8_t* colours)
{
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        colours[3 * i] = palette[i].red;
        colours[3 * i + 1] = palette[i].green;
        colours[3 * i + 2] = palette[i].blue;
    }
}

// A worker holds the lock only to claim a frame and to report it; compression runs unlocked. From
// the claim until `done` is set the slot is this worker's alone.
void work(PngPool* pool)
{
    std::unique_lock<std::mutex> held(pool->lock);
    for (;;) {
        // `ending` is tested first, so frames not yet claimed are dropped at a stop. Whoever wants
        // them on disk must drain the ring beforehand.
        pool->wanted.wait(held, [pool] { return pool->ending || pool->taken < pool->submitted; });
        if (pool->ending) {
            return;
        }
        PngSlot& slot = pool->slots[pool->taken % pool->slots.size()];
        pool->taken += 1;
        held.unlock();
        slot.out_of_memory = false;
        try {
            slot.failed = !encode_png_paletted(SURFACE_WIDTH, SURFACE_HEIGHT, slot.pixels.data(), SURFACE_WIDTH,
                                               slot.colours, COMPRESSION, &slot.png);
        } catch (const std::bad_alloc&) {
            slot.failed = true;  // reported by the capture's thread, which writes the frames
            slot.out_of_memory = true;
        }
        held.lock();
        // Set under the lock, so the thread that sees it also sees the finished `png` and
        // `failed`. One thread alone waits on `done`, hence notify_one.
        slot.done = true;
        pool->done.notify_one();
    }
}

bool write_frame(PngPool* pool, const PngSlot& slot, std::string* error)
{
    // With `first` 500 and `written` 3 this is frame-000503.png.
    const std::string path = frame_file(pool->folder, pool->first + pool->written);
    if (slot.failed) {
        *error = slot.out_of_memory ? std::string(OUT_OF_MEMORY) : path + ": PNG encoding failed";
        return false;
    }
    if (!write_file(path, slot.png, error)) {
        return false;
    }
    // Counted only once the file is complete, so after a failure `written` excludes the frame that
    // failed.
    pool->written += 1;
    return true;
}

// Writes the oldest frames as far as they are compressed, waiting for those before frame `wait_until`.
bool write_compressed(PngPool* pool, uint32_t wait_until, std::string* error)
{
    while (pool->written < pool->submitted) {
        const PngSlot& slot = pool->slots[pool->written % pool->slots.size()];
        {
            std::unique_lock<std::mutex> held(pool->lock);
            // With `wait_until` 0 this never blocks. With 6, `written` 5 and `submitted` 8, it
            // waits for frame 5, then writes 6 and 7 only if they are ready.
            if (!slot.done && pool->written >= wait_until) {
                return true;
            }
            pool->done.wait(held, [&slot] { return slot.done; });
        }
        if (!write_frame(pool, slot, error)) {
            return false;
        }
    }
    return true;
}

void stop_workers(PngPool* pool)
{
    {
        // Without the lock, a worker that had just found nothing to do could miss the wake-up and
        // sleep on, and join would hang.
        std::lock_guard<std::mutex> held(pool->lock);
        pool->ending = true;
    }
    pool->wanted.notify_all();
    for (std::thread& worker : pool->workers) {
        worker.join();
    }
    pool->workers.clear();
}

}  // namespace

std::string frame_file(const std::string& folder, uint32_t frame)
{
    // Six digits are a minimum: a ten-digit number still fits, taking 22 bytes with the
    // terminator.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", frame);
    return folder + name;
}

uint32_t default_jobs()
{
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp<uint32_t>(static_cast<uint32_t>(count), 1, MAX_JOBS);
#endif
}

bool png_pool_start(PngPool* pool, const std::string& folder, uint32_t jobs, std::string* error)
{
    pool->folder = folder;
    if (jobs == 1 || !HAS_THREADS) {
        pool->slots.resize(1);  // its compressed file only: the surface is compressed where it is
        return true;
    }
    // Sized before any thread starts and not resized while they run, since workers keep references
    // into it. 4 jobs give 8 slots.
    pool->slots.resize(size_t{jobs} * FRAMES_PER_JOB);
    for (PngSlot& slot : pool->slots) {
        slot.pixels.resize(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT);
    }
    // The threads inherit the mask they are made with.
    sigset_t interrupts;
    sigset_t before;
    sigemptyset(&interrupts);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&interrupts, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    try {
        for (uint32_t i = 0; i < jobs; i++) {
            pool->workers.emplace_back(work, pool);
        }
    } catch (const std::system_error& failure) {
        *error = "cannot start " + std::to_string(jobs) + " threads for the PNG frames (" + failure.what() +
                 "): give a smaller --jobs";
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // Threads that did start must be joined, as destroying a joinable std::thread ends the
    // program.
    if (pool->workers.size() < jobs) {
        stop_workers(pool);
        return false;
    }
    return true;
}

bool png_pool_frame(PngPool* pool, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                    std::string* error)
{
    PngSlot& slot = pool->slots[pool->submitted % pool->slots.size()];
    if (pool->workers.empty()) {
        palette_colours(palette, slot.colours);
        slot.failed =
            !encode_png_paletted(SURFACE_WIDTH, SURFACE_HEIGHT, surface, pitch, slot.colours, COMPRESSION, &slot.png);
        pool->submitted += 1;
        return write_frame(pool, slot, error);
    }
    // A full ring waits for its oldest frame, whose slot this one takes.
    const auto in_flight = static_cast<uint32_t>(pool->slots.size());
    // With 8 slots, 11 submitted and 3 written, the limit is 4: frame 3 is waited for and written,
    // which frees slot 11 % 8 = 3.
    if (pool->submitted - pool->written == in_flight &&
        !write_compressed(pool, pool->submitted - in_flight + 1, error)) {
        return false;
    }
    // Row by row, because `pitch` may differ from the width while the slot's rows are packed.
    for (int32_t y = 0; y < SURFACE_HEIGHT; ++y) {
        std::memcpy(slot.pixels.data() + static_cast<ptrdiff_t>(y) * SURFACE_WIDTH,
                    surface + static_cast<ptrdiff_t>(y) * pitch, SURFACE_WIDTH);
    }
    palette_colours(palette, slot.colours);
    {
        std::lock_guard<std::mutex> held(pool->lock);
        // Cleared together with the new count: a `done` left from the slot's previous frame would
        // get the old image written under the new number.
        slot.done = false;
        pool->submitted += 1;
    }
    pool->wanted.notify_one();
    return write_compressed(pool, 0, error);
}

bool png_pool_finish(PngPool* pool, std::string* error)
{
    // Drained before the stop, which would drop unclaimed frames. The workers are joined even when
    // a write fails.
    const bool written = write_compressed(pool, pool->submitted, error);
    stop_workers(pool);
    return written;
}

void png_pool_stop(PngPool* pool)
{
    stop_workers(pool);
    // Nothing counts as in flight any more, so a later png_pool_finish writes nothing and does not
    // wait for dropped frames.
    pool->submitted = pool->written;
}
