// lv-capture: frame-exact offline capture of the demo, as PNG frames, a WAV of the music or a finished video.
#include <csignal>
#include <cstdio>

#include "tools/common/command_line.h"
#include "tools/lv-capture/capture.h"
#include "tools/lv-capture/interrupt.h"
#include "tools/lv-capture/options.h"

namespace {

int run(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    switch (parse_options(argc, argv, &options, &error)) {
    case ParseResult::HELP:
        std::fputs(USAGE, stdout);
        return 0;
    case ParseResult::VERSION:
        return print_version("lv-capture");
    case ParseResult::FAILED:
        return usage_error("lv-capture", error);
    case ParseResult::RUN:
        break;
    }
    // A write to a pipe whose reader has gone must fail with EPIPE, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    catch_interrupts();
    return run_capture(options);
}

}  // namespace

int main(int argc, char** argv)
{
    return run_reporting_file_errors("lv-capture", run, argc, argv);
}
