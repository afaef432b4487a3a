// Rewrites one terminal line in place, at most ten times a second so that it never slows the capture.
#include "tools/lv-capture/progress.h"

#include <unistd.h>

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Under Node, Emscripten's isatty says yes for the standard streams whatever they are; Node itself knows.
EM_JS(int, stderr_is_terminal, (), { return process.stderr.isTTY ? 1 : 0; });
#else
namespace {

int stderr_is_terminal()
{
    return isatty(STDERR_FILENO);
}

}  // namespace
#endif

namespace {

constexpr auto LINE_PERIOD = std::chrono::milliseconds(100);

void print_line(const Progress& progress, uint32_t frames_done, std::chrono::steady_clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - progress.start).count();
    const double rate = seconds > 0 ? frames_done / seconds : 0;
    std::fprintf(stderr, "\rlv-capture: frame %u", frames_done);
    if (progress.expected > frames_done && rate > 0) {
        const auto left = static_cast<unsigned>((progress.expected - frames_done) / rate);
        std::fprintf(stderr, " of about %u, %.0f fps, %u:%02u left ", progress.expected, rate, left / 60, left % 60);
    } else {
        std::fprintf(stderr, ", %.0f fps ", rate);
    }
    std::fputs("\033[K", stderr);  // clears what a longer line before left behind
}

}  // namespace

void progress_start(Progress* progress, uint32_t expected_frames)
{
    progress->shown = stderr_is_terminal() == 1;
    progress->expected = expected_frames;
    progress->start = std::chrono::steady_clock::now();
    progress->last_line = progress->start;
}

void progress_update(Progress* progress, uint32_t frames_done)
{
    if (!progress->shown) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - progress->last_line >= LINE_PERIOD) {
        progress->last_line = now;
        print_line(*progress, frames_done, now);
    }
}

void progress_finish(Progress* progress, uint32_t frames_done)
{
    if (progress->shown) {
        print_line(*progress, frames_done, std::chrono::steady_clock::now());
        std::fputc('\n', stderr);
    }
}
