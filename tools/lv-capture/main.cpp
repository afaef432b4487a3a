// lv-capture: frame-exact offline capture of the demo, as PNG frames, a WAV of the music or a finished video.
#include <csignal>
#include <cstdio>

#include "tools/lv-capture/capture.h"
#include "tools/lv-capture/options.h"

int main(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    switch (parse_options(argc, argv, &options, &error)) {
    case ParseResult::HELP:
        std::fputs(USAGE, stdout);
        return 0;
    case ParseResult::FAILED:
        std::fprintf(stderr, "lv-capture: %s\nTry 'lv-capture --help'.\n", error.c_str());
        return 2;
    case ParseResult::RUN:
        break;
    }
    // A write to a pipe whose reader has gone must fail with EPIPE, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    return run_capture(options);
}
