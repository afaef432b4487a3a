// Parses lv-capture's options with the tools' reader, so "--fps 25" and "--fps=25" both work.
#include "tools/lv-capture/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "common/seconds.h"
#include "tools/lv-capture/flash_analysis.h"
#include "tools/lv-capture/png_pool.h"

// Turns the command line into a CaptureOptions, or into a message saying what is wrong with it.
// The shared reader walks the arguments by the option table and passes each option to a callback,
// which checks that option's own value and stores it. Only when the whole line has been read are
// the options judged against each other, so their order on the line does not matter. The section's
// times stay in milliseconds and are converted to frame numbers on demand, with the final fps. The
// limits in the help text are typed in by hand and must be changed together with the constants the
// checks use.
const char* const USAGE =
    "Usage: lv-capture [OPTION]...\n"
    "Renders the demo frame by frame on a virtual clock, with the music in\n"
    "lock-step, and writes what it shows. With no output option it renders and\n"
    "writes nothing (a speed check).\n"
    "\n"
    "  --data DIR        folder holding lv.dat and lv.xm (default: the current\n"
    "                    folder)\n"
    "  --fps N           frames per second, 1 to 1000 (default 50); with --video at\n"
    "                    most 120, what players show\n"
    "  --frames N        stop after N frames at most\n"
    "  --start SECONDS   a section from that moment on, such as 60 or 12.5: the\n"
    "                    frames (and the WAV's samples) of a whole capture from the\n"
    "                    first at or after it, numbered as there; the frames before\n"
    "                    it are rendered, not written\n"
    "  --end SECONDS     the section up to that moment, the frame at or after it\n"
    "                    the first left out; --frames then counts from --start\n"
    "  --png DIR         one 8-bit paletted PNG per frame: DIR/frame-000000.png and\n"
    "                    up (the whole demo at 50 fps: about 4,200 frames, 415 MB)\n"
    "  --force           first remove the frame-*.png files already in the --png\n"
    "                    DIR, and replace an existing --video FILE (both refused\n"
    "                    without it)\n"
    "  --jobs N          with --png, compress N frames at once, 1 to 64 (default:\n"
    "                    the number of cores the capture may run on); the files are\n"
    "                    the same\n"
    "  --wav FILE        the music as rendered for the capture: 44100 Hz, stereo,\n"
    "                    16-bit\n"
    "  --video FILE      a finished video with sound, encoded by ffmpeg (the\n"
    "                    container follows FILE's extension, e.g. demo.mp4; one\n"
    "                    that writes more than one file, such as .m3u8 or .mpd, is\n"
    "                    refused)\n"
    "  --scale K         scale the video K times, nearest neighbour, 1 to 4\n"
    "                    (default 1)\n"
    "  --tag KEY=VALUE   a tag of the video file, such as title=..., artist=...,\n"
    "                    date=... or comment=...; once for each tag\n"
    "  --positions FILE  replay a position log instead of the module: each\n"
    "                    non-empty line \"ms order row\" is one frame, drawn with the\n"
    "                    clock at ms; no audio\n"
    "  --gentle          the demo's gentle mode: every flash dimmed, as\n"
    "                    lumen_vessel --gentle\n"
    "  --flash-report FILE\n"
    "                    for every second: the most flashes within one second over\n"
    "                    the whole frame and over any 341 x 256 area, the red\n"
    "                    flashes and the largest swing of the mean luminance; and a\n"
    "                    summary line on stdout\n"
    "  --flash-check     the summary line, and exit status 1 when some second has\n"
    "                    more than 3 flashes (the rule, and how it is measured:\n"
    "                    lv-capture(1)); both need --fps 9 or more\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "The capture ends like the demo: the frame that first sees order 11 is the last\n"
    "one. A module that never gets there is a failure once it has played all of\n"
    "itself (unless --frames is given). Every output is checked before the first\n"
    "frame is drawn, written beside its name and put in place when complete. A\n"
    "failed capture, or one ended by Ctrl-C, SIGTERM or SIGHUP, removes what it had\n"
    "written and leaves earlier files as they were.\n"
    "Exit status: 0 on success, 1 when the capture fails or --flash-check finds a\n"
    "failing second, 2 for a bad command line, 128 plus the signal's number when a\n"
    "signal ended it (130 for Ctrl-C, 143 for SIGTERM).\n";

namespace {

// The first frame drawn at or after ms: the smallest i with floor(i * 1000 / fps) >= ms.
uint32_t first_frame_at(uint32_t ms, uint32_t fps)
{
    // Adding 999 before the division rounds up. At 50 fps, ms 12510 gives (625500 + 999) / 1000 =
    // 626, drawn at 12520 ms, while frame 625 is drawn at 12500 ms, too early. The product needs
    // 64 bits; up to 1000 fps the result is no larger than ms, so the clamp matters only for
    // higher rates.
    return static_cast<uint32_t>(std::min<uint64_t>((uint64_t{ms} * fps + 999) / 1000, UINT32_MAX));
}

// The ids tie a row of LONG_OPTIONS to its case in take_option. They start at 1 because the
// table's closing row has 0. Help and version take the shared reader's own values and have no case
// in take_option.
enum OptionId {
    OPT_DATA = 1,
    OPT_FPS,
    OPT_FRAMES,
    OPT_PNG,
    OPT_FORCE,
    OPT_JOBS,
    OPT_WAV,
    OPT_VIDEO,
    OPT_SCALE,
    OPT_TAG,
    OPT_POSITIONS,
    OPT_GENTLE,
    OPT_FLASH_REPORT,
    OPT_FLASH_CHECK,
    OPT_START,
    OPT_END,
    OPT_HELP = OPTION_HELP,
    OPT_VERSION = OPTION_VERSION,
};

// The all-zero last row is the end mark getopt_long needs. A new option needs an id above, a row
// here and a case in take_option, and also an entry in refuse_empty_name if its argument is a file
// or folder name.
const option LONG_OPTIONS[] = {
    {"data", required_argument, nullptr, OPT_DATA},
    {"fps", required_argument, nullptr, OPT_FPS},
    {"frames", required_argument, nullptr, OPT_FRAMES},
    {"png", required_argument, nullptr, OPT_PNG},
    {"force", no_argument, nullptr, OPT_FORCE},
    {"jobs", required_argument, nullptr, OPT_JOBS},
    {"wav", required_argument, nullptr, OPT_WAV},
    {"video", required_argument, nullptr, OPT_VIDEO},
    {"scale", required_argument, nullptr, OPT_SCALE},
    {"tag", required_argument, nullptr, OPT_TAG},
    {"positions", required_argument, nullptr, OPT_POSITIONS},
    {"gentle", no_argument, nullptr, OPT_GENTLE},
    {"flash-report", required_argument, nullptr, OPT_FLASH_REPORT},
    {"flash-check", no_argument, nullptr, OPT_FLASH_CHECK},
    {"start", required_argument, nullptr, OPT_START},
    {"end", required_argument, nullptr, OPT_END},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

// A whole decimal number from low to high; nothing else (no sign, no spaces, no trailing characters).
bool parse_count(const char* name, const char* text, uint32_t low, uint32_t high, uint32_t* value, std::string* error)
{
    char* end = nullptr;
    // strtoull sets errno when a number overflows but does not clear it on success, so a value
    // left from an earlier call would refuse a good number.
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // strtoull by itself skips leading spaces and takes a sign, turning "-1" into a huge number,
    // so the first character must be a digit. That also refuses an empty text, and the test of
    // *end refuses "25x".
    const bool digits_only = *text >= '0' && *text <= '9' && *end == '\0';
    // The range is checked on the wide value, before the cast to 32 bits could cut it down to
    // something that looks valid. On failure *value keeps what it had.
    if (!digits_only || errno != 0 || parsed < low || parsed > high) {
        *error = std::string("--") + name + " takes a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not '" + text + "'";
        return false;
    }
    *value = static_cast<uint32_t>(parsed);
    return true;
}

// KEY=VALUE with a KEY of letters, digits and underscores, as every container's tags are named.
bool parse_tag(const char* text, std::vector<std::string>* tags, std::string* error)
{
    const std::string tag = text;
    const size_t equals = tag.find('=');
    // The first '=' ends the KEY, so "comment=a=b" has the key "comment" and the value "a=b". "=x"
    // is refused for its empty key, while "title=" passes with an empty value. The lambda takes an
    // unsigned char because isalnum is undefined for negative values.
    const bool named = equals != std::string::npos && equals > 0 &&
                       std::all_of(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(equals),
                                   [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
    if (!named) {
        *error = "--tag takes KEY=VALUE, KEY of letters, digits and '_', not '" + tag + "'";
        return false;
    }
    // Tags add up in the order given, and a KEY given twice is stored twice.
    tags->push_back(tag);
    return true;
}

// An empty name would silently mean no output, or the current folder.
bool refuse_empty_name(int id, const char* arg, std::string* error)
{
    // The options whose argument is a file or folder name. The others that take an argument refuse
    // an empty one in their own parsers.
    const int naming[] = {OPT_DATA, OPT_PNG, OPT_WAV, OPT_VIDEO, OPT_POSITIONS, OPT_FLASH_REPORT};
    // The result is the reverse of the other helpers': false means nothing to refuse. The list is
    // searched first, so arg is read only for options that must have an argument, not for flags
    // such as --force.
    if (std::find(std::begin(naming), std::end(naming), id) == std::end(naming) || *arg != '\0') {
        return false;
    }
    // The option's name is looked up by its id, so the message uses the same spelling as the
    // table. The closing row matches no id in the list.
    for (const option& known : LONG_OPTIONS) {
        if (known.val == id) {
            *error = std::string("--") + known.name + " needs a name, not an empty one";
        }
    }
    return true;
}

// Stores one option, returning false when its value is refused. An option given twice keeps the
// later value, except --tag, which collects them. Nothing here looks at other options, as they may
// still follow on the line.
bool take_option(int id, const char* arg, CaptureOptions* options, std::string* error)
{
    if (refuse_empty_name(id, arg, error)) {
        return false;
    }
    switch (id) {
    case OPT_DATA:
        options->data_dir = arg;
        return true;
    case OPT_FPS:
        return parse_count("fps", arg, 1, 1000, &options->fps, error);
    case OPT_FRAMES:
        // 0 is refused because in CaptureOptions it means no limit.
        return parse_count("frames", arg, 1, UINT32_MAX - 1, &options->frames, error);
    case OPT_PNG:
        options->png_dir = arg;
        return true;
    case OPT_FORCE:
        options->force = true;
        return true;
    case OPT_JOBS:
        return parse_count("jobs", arg, 1, MAX_JOBS, &options->jobs, error);
    case OPT_WAV:
        options->wav_path = arg;
        return true;
    case OPT_VIDEO:
        options->video_path = arg;
        return true;
    case OPT_SCALE:
        return parse_count("scale", arg, 1, MAX_VIDEO_SCALE, &options->scale, error);
    case OPT_TAG:
        return parse_tag(arg, &options->tags, error);
    case OPT_POSITIONS:
        options->positions_path = arg;
        return true;
    case OPT_GENTLE:
        options->gentle = true;
        return true;
    case OPT_FLASH_REPORT:
        options->flash_report_path = arg;
        return true;
    case OPT_FLASH_CHECK:
        options->flash_check = true;
        return true;
    // Both ends of the section share the parser and differ only in the field filled and the name
    // in the message.
    case OPT_START:
    case OPT_END:
        if (!parse_seconds(arg, id == OPT_START ? &options->start_ms : &options->end_ms)) {
            *error = std::string(id == OPT_START ? "--start" : "--end") + " takes seconds, such as 60 or 12.5, not '" +
                     arg + "'";
            return false;
        }
        return true;
    default:
        return false;
    }
}

// Stops at the first conflict, so a command line with several gets one message at a time. The two
// flags are needed because the values can't tell: "--scale 1" equals the default, yet without
// --video it must be refused.
bool check_combination(const CaptureOptions& options, bool scale_given, bool jobs_given, std::string* error)
{
    if (!options.positions_path.empty() && !options.wav_path.empty()) {
        *error = "--wav needs the music, and a --positions replay has none";
        return false;
    }
    // A logged run's frames come at its own times, not --fps a second, so its seconds are not the analysis's.
    if (!options.positions_path.empty() && (options.flash_check || !options.flash_report_path.empty())) {
        *error = "--flash-report and --flash-check analyse frames at --fps a second, not a --positions replay";
        return false;
    }
    // Below this rate a one-second window can't hold the changes of one flash more than the rule allows.
    if ((options.flash_check || !options.flash_report_path.empty()) && options.fps < FLASH_MIN_FPS) {
        *error = "--flash-report and --flash-check need --fps " + std::to_string(FLASH_MIN_FPS) +
                 " or more: at fewer frames a second the " + std::to_string(FLASH_LIMIT + 1) +
                 " flashes in one second that fail the rule can't be seen, not " + std::to_string(options.fps);
        return false;
    }
    if (options.force && options.png_dir.empty() && options.video_path.empty()) {
        *error = "--force applies to --png and --video only";
        return false;
    }
    // Tested here and not in take_option, since the limit holds only with --video: 200 fps is
    // accepted for PNG frames.
    if (!options.video_path.empty() && options.fps > MAX_VIDEO_FPS) {
        *error = "--video takes --fps from 1 to " + std::to_string(MAX_VIDEO_FPS) + ", what players show, not " +
                 std::to_string(options.fps);
        return false;
    }
    if (scale_given && options.video_path.empty()) {
        *error = "--scale applies to --video only";
        return false;
    }
    if (!options.tags.empty() && options.video_path.empty()) {
        *error = "--tag applies to --video only";
        return false;
    }
    if (jobs_given && options.png_dir.empty()) {
        *error = "--jobs applies to --png only";
        return false;
    }
    // A section is known by values that differ from the defaults, so "--start 0" is the same as no
    // --start and goes with --positions or the flash options.
    const bool section = options.start_ms != 0 || options.end_ms != UINT32_MAX;
    if (section && !options.positions_path.empty()) {
        *error = "--start and --end cut the demo's own frames, not a --positions replay's";
        return false;
    }
    if (section && (options.flash_check || !options.flash_report_path.empty())) {
        *error = "--flash-report and --flash-check analyse the whole demo, not a section of it";
        return false;
    }
    // Compares frames, not times, as two different moments can fall on the same frame. At 50 fps,
    // start_ms 10001 and end_ms 10015 both give frame 501, which leaves nothing to write. Without
    // --start and --end this compares UINT32_MAX with 0 and passes.
    if (section_end_frame(options) <= section_first_frame(options)) {
        *error = "--end must come after --start by a frame at least (at " + std::to_string(options.fps) + " fps)";
        return false;
    }
    return true;
}

}  // namespace

ParseResult parse_options(int argc, char** argv, CaptureOptions* options, std::string* error)
{
    bool scale_given = false;
    bool jobs_given = false;
    // Set before the line is read, so that a --jobs on it replaces the default.
    options->jobs = default_jobs();
    // Notes that --scale or --jobs was given before its value is checked; a refused value ends the
    // parse anyway.
    const auto take = [&](int id, const char* value, std::string* why) {
        scale_given = scale_given || id == OPT_SCALE;
        jobs_given = jobs_given || id == OPT_JOBS;
        return take_option(id, value, options, why);
    };
    std::vector<std::string> operands;
    const ParseResult result = read_command_line(argc, argv, "", LONG_OPTIONS, take, &operands, error);
    // Help, version and a failed read return at once, so the checks of operands and combinations
    // apply only to a line that asks for a capture.
    if (result != ParseResult::RUN) {
        return result;
    }
    // lv-capture takes no operands, and the message names the first one found.
    if (!operands.empty()) {
        *error = "unexpected argument '" + operands[0] + "'";
        return ParseResult::FAILED;
    }
    return check_combination(*options, scale_given, jobs_given, error) ? ParseResult::RUN : ParseResult::FAILED;
}

uint32_t section_first_frame(const CaptureOptions& options)
{
    return first_frame_at(options.start_ms, options.fps);
}

uint32_t section_end_frame(const CaptureOptions& options)
{
    // UINT32_MAX stands for no end and must skip the conversion: at 50 fps it would become frame
    // 214748365, an end like any other.
    return options.end_ms == UINT32_MAX ? UINT32_MAX : first_frame_at(options.end_ms, options.fps);
}
