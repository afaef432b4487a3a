// lv-capture's outputs: refused before the first frame when they can't be written, never mixed with an earlier
// capture's frames, and never left unfinished by a failure, a full disk or a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/emulation.h"
#include "tests/tools/lv-capture/capture_fixture.h"
#include "tests/tools/small_disk.h"

namespace {

namespace fs = std::filesystem;

// Runs lv-capture where its outputs can't be made or finished, and checks what is left on disk
// afterwards as well as the message. The tests put files with known contents in the way, start a
// capture, then list the folder and compare sizes, so a leftover temporary, a stray frame or a
// touched earlier file shows up. The failures come from bad paths, frames already present,
// signals, an archive that can't be loaded and a full disk. Only the signal test runs the program
// in the background; the others wait for it to end.
std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// args holds an option and then its path, in that order: the test looks at args[0] to see which
// output is meant and prints args[1] when a case fails.
struct Refusal {
    std::vector<std::string> args;  // "OUT" stands for the test's output folder
    std::string says;               // the first line of stderr, after "lv-capture: "
};

TEST(LvCaptureOutputs, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyFrame)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    write_text(out + "/file", "in the way");
    write_text(out + "/old.mp4", "an earlier video");
    fs::create_directory(out + "/folder.mp4");
    ASSERT_EQ(mkfifo((out + "/fifo.mp4").c_str(), 0600), 0);
    const std::vector<std::string> earlier = {"fifo.mp4", "file", "folder.mp4", "old.mp4"};
    const Refusal refusals[] = {
        {{"--video", "OUT/old.mp4"}, "OUT/old.mp4 already exists: give --force to replace it, or another name"},
        {{"--video", "OUT/fifo.mp4", "--force"}, "OUT/fifo.mp4: not a regular file but a FIFO"},
        {{"--wav", "/dev/null"}, "/dev/null: not a regular file but a device"},
        {{"--video", "OUT/x.m3u8"},
         "OUT/x.m3u8: the .m3u8 container writes 2 files for a tenth of a second, and a capture writes one: give a "
         "name such as demo.mp4 or demo.mkv"},
        {{"--wav", "OUT/a.mkv", "--video", "OUT/a.mkv"},
         "--wav and --video both name OUT/a.mkv: give each output a name of its own"},
        {{"--video", "OUT/log.mp4", "--positions", "OUT/log.mp4"},
         "OUT/log.mp4 is the position log the capture reads: --video can't replace it"},
        {{"--video", "/nonexistent/x.mp4"}, "/nonexistent/x.mp4: No such file or directory"},
        {{"--video", "OUT/file/x.mp4"}, "OUT/file/x.mp4: Not a directory"},
        {{"--video", "OUT/folder.mp4"}, "OUT/folder.mp4: Is a directory"},
        {{"--wav", "/nonexistent/m.wav"}, "/nonexistent/m.wav: No such file or directory"},
        {{"--wav", "OUT/folder.mp4"}, "OUT/folder.mp4: Is a directory"},
        {{"--png", "OUT/file"}, "OUT/file: Not a directory"},
        {{"--png", "OUT/frames", "--wav", "OUT/frames/frame-000005.png"},
         "OUT/frames/frame-000005.png is a name the frames in OUT/frames take: --wav needs another"},
        {{"--png", "OUT/frames", "--flash-report", "OUT/frames/../frames/frame-000000.png"},
         "OUT/frames/../frames/frame-000000.png is a name the frames in OUT/frames take: --flash-report needs another"},
        {{"--png", "OUT/frames", "--video", "OUT/frames/.lv-capture.lock"},
         "OUT/frames/.lv-capture.lock is a name the frames in OUT/frames take: --video needs another"},
        {{"--png", "OUT/frames", "--force", "--positions", "OUT/frames/frame-000001.png"},
         "OUT/frames/frame-000001.png is a name the frames in OUT/frames take: the position log needs another"},
    };
    for (const Refusal& refusal : refusals) {
        std::vector<std::string> args = {"--data", data};
        for (const std::string& arg : refusal.args) {
            args.push_back(in_folder(arg, out));
        }
        if (refusal.args[0] != "--png") {
            args.insert(args.end(), {"--png", out + "/frames"});
        }
        const std::string says = in_folder(refusal.says, out);
        const ToolRun run = run_lv_capture(args);
        EXPECT_EQ(run.status, 1) << refusal.args[1];
        EXPECT_EQ(first_line(run.errors), "lv-capture: " + says) << run.errors;
        EXPECT_EQ(names_in(out), earlier) << "no frame, no folder, no temporary: " << refusal.args[1];
    }
    const ToolRun unknown = run_lv_capture({"--data", data, "--video", out + "/x.avi2"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.errors.starts_with("lv-capture: " + out + "/x.avi2: ffmpeg failed with exit status 1: "))
        << unknown.errors;
    EXPECT_NE(unknown.errors.find("Unable to find a suitable output format for '" + out + "/x.avi2'"),
              std::string::npos)
        << "ffmpeg's own words, about the user's file: " << unknown.errors;
    EXPECT_EQ(unknown.errors.find('\n'), unknown.errors.size() - 1) << "one line: " << unknown.errors;
    EXPECT_EQ(names_in(out), earlier) << "no temporary";
}

// A temporary folder that can't be made, or a working folder removed under a relative output: one line and
// status 1, never an abort, and nothing left behind.
TEST(LvCaptureOutputs, AMissingTemporaryOrWorkingFolderIsAMessage)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    write_text(out + "/file", "a plain file");
    const std::vector<std::string> video = {"--data", data, "--frames", "2", "--video"};
    const struct {
        std::vector<std::string> argv;
        std::string says;
    } cases[] = {
        {{"env", "TMPDIR=" + out + "/missing", LV_CAPTURE_PATH},
         "the folder for temporary files, TMPDIR=" + out + "/missing: No such file or directory"},
        {{"env", "TMPDIR=" + out + "/file", LV_CAPTURE_PATH},
         "the folder for temporary files, TMPDIR=" + out + "/file: Not a directory"},
        {{"sh", "-c", "cd \"$0\" && mkdir gone && cd gone && rmdir ../gone && exec \"$@\"", out, LV_CAPTURE_PATH},
         "v.mp4: no working folder to find it in: No such file or directory"},
    };
    for (const auto& c : cases) {
        if (c.argv[0] == "sh" && under_emulation()) {
            continue;  // the script that starts lv-capture through the emulator complains of the folder first
        }
        std::vector<std::string> argv = c.argv;
        argv.insert(argv.end(), video.begin(), video.end());
        argv.push_back(c.argv[0] == "sh" ? "v.mp4" : out + "/v.mp4");
        const ToolRun run = run_program(argv);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_EQ(run.errors, "lv-capture: " + c.says + "\n");
        EXPECT_EQ(names_in(out), std::vector<std::string>{"file"});
    }
}

TEST(LvCaptureOutputs, FramesOfAnEarlierCaptureAreRefusedOrWithForceRemovedFirst)
{
    const std::string data = make_data_folder();
    const std::string frames = make_folder();
    // The user's own files only look like frames: --force leaves them.
    const std::vector<std::string> users = {"frame-1.png", "frame-cover.png", "frame-000001.png.bak", "notes.txt"};
    for (const std::string& name : users) {
        write_text(frames + "/" + name, "the user's");
    }
    for (const char* name : {"/frame-000000.png", "/frame-999999.png", "/frame-1000000.png"}) {
        write_text(frames + name, "earlier");
    }
    const std::vector<std::string> before = names_in(frames);
    const ToolRun refused = run_lv_capture({"--data", data, "--frames", "3", "--png", frames});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "lv-capture: " + frames +
                                  " already holds 3 frame-*.png files of an earlier capture: give --force to remove "
                                  "them first, or another folder\n");
    EXPECT_EQ(names_in(frames), before);
    EXPECT_EQ(read_bytes(frames + "/frame-000000.png").size(), 7u);

    const ToolRun forced = run_lv_capture({"--data", data, "--frames", "3", "--png", frames, "--force"});
    ASSERT_EQ(forced.status, 0) << forced.errors;
    std::vector<std::string> after = {"frame-000000.png", "frame-000001.png", "frame-000002.png"};
    after.insert(after.end(), users.begin(), users.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(names_in(frames), after);
    EXPECT_EQ(read_png(frame_path(frames, 0)).width, 640u);
    EXPECT_EQ(read_bytes(frames + "/frame-cover.png").size(), 10u);
}

// A frame folder is one capture's for its whole run: two started at once into it, one takes it and the other is
// refused and touches nothing of it; one killed (SIGKILL, no cleanup) leaves its lock file, which the next takes
// over, its frames, which the next refuses or with --force removes, and perhaps the temporary of the frame it was
// writing, which the next that runs removes (of a dead writer and of a frame's name only).
TEST(LvCaptureOutputs, AFrameFolderBelongsToOneCaptureAtATime)
{
    const std::string data = make_data_folder();
    const std::string frames = make_folder() + "/frames";
    const std::vector<std::string> args = {"--data", data, "--frames", "300", "--jobs", "2", "--png", frames};
    const RunningTool first = start_lv_capture(args);
    const RunningTool second = start_lv_capture(args);
    const ToolRun runs[] = {finish_run(first), finish_run(second)};
    const bool first_won = runs[0].status == 0;
    const ToolRun& won = runs[first_won ? 0 : 1];
    const ToolRun& lost = runs[first_won ? 1 : 0];
    EXPECT_EQ(won.status, 0) << won.errors;
    EXPECT_EQ(lost.status, 1) << lost.errors;
    const std::string in_use = "lv-capture: " + frames + " is in use by another lv-capture";
    const std::string after = "lv-capture: " + frames + " already holds 300 frame-*.png files of an earlier capture";
    EXPECT_TRUE(lost.errors.starts_with(in_use) || lost.errors.starts_with(after)) << lost.errors;
    EXPECT_EQ(names_in(frames).size(), 300u) << "the frames of the one that ran, and no lock";

    // While one runs, another is refused, naming it.
    fs::remove_all(frames);
    const std::vector<std::string> forced = {"--data", LV_DATA_DIR, "--jobs", "1", "--png", frames, "--force"};
    const RunningTool running = start_lv_capture(forced);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(frame_path(frames, 5)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const ToolRun refused = run_lv_capture(forced);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors,
              in_use + " (process " + std::to_string(running.pid) + "): give another folder, or wait for it to end\n");
    ASSERT_TRUE(fs::exists(frame_path(frames, 5))) << "the refused one removed nothing";
    kill(running.pid, SIGKILL);
    finish_run(running);
    ASSERT_TRUE(fs::exists(frames + "/.lv-capture.lock"));
    // Whether or not the kill came mid-frame: a temporary of the dead one, one of a writer still alive (this
    // test), and one of the dead one's whose name is no frame's.
    const std::string dead = ".frame-000021." + std::to_string(running.pid) + "-22.png";
    const std::string alive = ".frame-000003." + std::to_string(getpid()) + "-0.png";
    const std::string other = ".frame-1." + std::to_string(running.pid) + "-0.png";
    for (const std::string& name : {dead, alive, other}) {
        write_text(frames + "/" + name, "unfinished");
    }

    std::vector<std::string> left = names_in(frames);
    left.erase(std::find(left.begin(), left.end(), ".lv-capture.lock"));
    const ToolRun after_kill = run_lv_capture({"--data", data, "--frames", "3", "--png", frames});
    EXPECT_EQ(after_kill.status, 1);
    EXPECT_TRUE(after_kill.errors.starts_with("lv-capture: " + frames + " already holds ")) << after_kill.errors;
    EXPECT_EQ(names_in(frames), left) << "the refused one released the lock it took over, and changed nothing else";
    const ToolRun completed = run_lv_capture({"--data", data, "--frames", "3", "--png", frames, "--force"});
    EXPECT_EQ(completed.status, 0) << completed.errors;
    std::vector<std::string> after_force = {"frame-000000.png", "frame-000001.png", "frame-000002.png", alive, other};
    std::sort(after_force.begin(), after_force.end());
    EXPECT_EQ(names_in(frames), after_force);
}

// The capture is stopped once it has written a few frames, with more in flight on the PNG workers: everything it
// wrote goes, no frame in flight reaches the folder, the files it would have replaced stay, and it says what it
// removed. A terminal's Ctrl-C reaches the capture's whole process group: ffmpeg, in a group of its own, is
// ended by the capture, in order.
TEST(LvCaptureOutputs, ASignalStopsTheCaptureAndRemovesWhatItHadWritten)
{
    const std::string data = make_data_folder();
    const struct {
        int number;
        const char* name;
        bool to_group;
    } signals[] = {{SIGINT, "SIGINT", false}, {SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", true}};
    for (const auto& [signal_number, name, to_group] : signals) {
        const std::string out = make_folder();
        write_text(out + "/demo.mp4", "earlier video");
        write_text(out + "/music.wav", "earlier music");
        const RunningTool running = start_lv_capture({"--data", data, "--png", out + "/frames", "--jobs", "8", "--wav",
                                                      out + "/music.wav", "--video", out + "/demo.mp4", "--force"},
                                                     to_group);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(frame_path(out + "/frames", 5)) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(fs::exists(frame_path(out + "/frames", 5))) << name;
        kill(to_group ? -running.pid : running.pid, signal_number);
        const ToolRun run = finish_run(running);

        EXPECT_EQ(run.status, 128 + signal_number) << name;
        const std::string said = "lv-capture: interrupted by " + std::string(name) + ": removed ";
        ASSERT_TRUE(run.errors.starts_with(said)) << run.errors;
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
        EXPECT_NE(run.errors.find(" frames in " + out + "/frames, the unfinished new " + out +
                                  "/music.wav, the unfinished new " + out + "/demo.mp4 and the temporary folder "),
                  std::string::npos)
            << run.errors;
        const std::string temporary_folder = run.errors.substr(run.errors.rfind(' ') + 1, std::string::npos);
        EXPECT_FALSE(fs::exists(temporary_folder.substr(0, temporary_folder.size() - 1))) << temporary_folder;
        EXPECT_EQ(names_in(out), (std::vector<std::string>{"demo.mp4", "music.wav"})) << name;
        EXPECT_EQ(read_bytes(out + "/demo.mp4").size(), 13u);
        EXPECT_EQ(read_bytes(out + "/music.wav").size(), 13u);
    }
}

// A frame that can't be removed (another program put a folder in its place) is named as left, not counted as
// removed.
TEST(LvCaptureOutputs, WhatTheCaptureCouldNotRemoveItSaysIsLeft)
{
    const std::string data = make_data_folder();
    const std::string frames = make_folder() + "/frames";
    const RunningTool running = start_lv_capture({"--data", data, "--frames", "5000", "--png", frames});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(frame_path(frames, 5)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::remove(frame_path(frames, 2)));
    fs::create_directory(frame_path(frames, 2));
    write_text(frame_path(frames, 2) + "/inside", "not the capture's");
    kill(running.pid, SIGTERM);
    const ToolRun run = finish_run(running);
    EXPECT_EQ(run.status, 143);
    const std::string said = "lv-capture: interrupted by SIGTERM: removed ";
    EXPECT_TRUE(run.errors.starts_with(said)) << run.errors;
    EXPECT_TRUE(run.errors.ends_with(" frames in " + frames + "; could not remove 1 frame in " + frames + " (" +
                                     frame_path(frames, 2) + ": Is a directory)\n"))
        << run.errors;
    EXPECT_EQ(names_in(frames), std::vector<std::string>{"frame-000002.png"});
}

// The capture's children that read frames from a pipe (not the probe before them), from /proc.
std::vector<pid_t> frame_readers_of(pid_t pid)
{
    std::vector<pid_t> children;
    std::ifstream listed("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child = 0; listed >> child;) {
        std::ifstream command("/proc/" + std::to_string(child) + "/cmdline");
        const std::string words((std::istreambuf_iterator<char>(command)), std::istreambuf_iterator<char>());
        if (words.find(std::string("pipe:0\0", 7)) != std::string::npos) {
            children.push_back(child);
        }
    }
    return children;
}

// ffmpeg stopped (SIGSTOP, as a Ctrl-Z of its own would) while the capture waits for it to take a frame: a
// signal still ends the capture, promptly, with ffmpeg and what was written gone.
TEST(LvCaptureOutputs, ASignalEndsACaptureWhoseFfmpegIsStopped)
{
    SKIP_UNDER_EMULATION("the emulator's process stands between the capture and ffmpeg");
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    const RunningTool running = start_lv_capture({"--data", data, "--frames", "5000", "--video", out + "/demo.mp4"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<pid_t> children;
    while ((children = frame_readers_of(running.pid)).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(children.size(), 1u) << "ffmpeg taking the frames";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(children[0], SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(running.pid, SIGINT);
    siginfo_t ended = {};
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitid(P_PID, static_cast<id_t>(running.pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           ended.si_pid == 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool in_time = ended.si_pid == running.pid;
    kill(children[0], SIGCONT);  // so that a capture still waiting ends, and the test with it
    const ToolRun run = finish_run(running);
    EXPECT_TRUE(in_time) << "the capture still waited 20 s after the signal";
    EXPECT_EQ(run.status, 130) << run.errors;
    EXPECT_TRUE(
        run.errors.starts_with("lv-capture: interrupted by SIGINT: removed the unfinished new " + out + "/demo.mp4"))
        << run.errors;
    EXPECT_EQ(names_in(out), std::vector<std::string>{});
    EXPECT_NE(kill(children[0], 0), 0) << "ffmpeg ended";
}

// Started under nohup, or as a background job: the signal the shell ignored does not stop the capture, nor its
// ffmpeg when it reaches the whole process group, as a terminal's Ctrl-C does.
TEST(LvCaptureOutputs, ASignalIgnoredWhenTheCaptureStartedDoesNotStopIt)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    const std::pair<int, bool> signals[] = {{SIGHUP, false}, {SIGINT, false}, {SIGINT, true}};
    for (const auto& [signal_number, to_group] : signals) {
        const std::string name = std::to_string(signal_number) + (to_group ? "-group" : "");
        const std::string frames = out + "/" + name;
        const auto before = signal(signal_number, SIG_IGN);  // as the shell leaves it for the program it starts
        const RunningTool running = start_lv_capture(
            {"--data", data, "--frames", "200", "--png", frames, "--video", out + "/" + name + ".mp4"}, to_group);
        signal(signal_number, before);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(frame_path(frames, 5)) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(fs::exists(frame_path(frames, 199))) << "the capture ended before the signal";
        kill(to_group ? -running.pid : running.pid, signal_number);
        const ToolRun run = finish_run(running);
        EXPECT_EQ(run.status, 0) << name << ": " << run.errors;
        EXPECT_EQ(names_in(frames).size(), 200u) << name;
        EXPECT_TRUE(fs::exists(out + "/" + name + ".mp4")) << name;
    }
}

TEST(LvCaptureOutputs, AFailedCaptureLeavesAnEarlierWavAsItWas)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    write_text(out + "/music.wav", "earlier music");
    write_text(data + "/lv.dat", "not an archive");  // found, so the WAV's temporary is made, and then refused
    const ToolRun run = run_lv_capture({"--data", data, "--wav", out + "/music.wav"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(data + "/lv.dat: the demo cannot load it"), std::string::npos) << run.errors;
    EXPECT_EQ(names_in(out), std::vector<std::string>{"music.wav"});
    EXPECT_EQ(read_bytes(out + "/music.wav").size(), 13u);
}

TEST(LvCaptureOutputs, AFullDiskFailsTheCaptureAndKeepsTheEarlierFiles)
{
    // 256 KiB, small enough to fill quickly. The path is empty when such a disk can't be set up on
    // this machine, and the test is then skipped with the reason.
    SmallDisk disk(256 * 1024);
    if (disk.path.empty()) {
        GTEST_SKIP() << disk.why_not;
    }
    const std::string data = make_data_folder();
    // Written before the disk is filled, since afterwards there would be no room for it. The data
    // folder lies outside this disk, so only the outputs run short of space.
    write_text(disk.path + "/music.wav", "earlier music");
    fill_disk(disk.path);
    const ToolRun wav = run_lv_capture({"--data", data, "--frames", "50", "--wav", disk.path + "/music.wav"});
    EXPECT_EQ(wav.status, 1);
    // Only the first line is compared, so the program may say more after it.
    EXPECT_EQ(first_line(wav.errors), "lv-capture: " + disk.path + "/music.wav: No space left on device");
    const ToolRun png = run_lv_capture({"--data", data, "--frames", "50", "--png", disk.path + "/frames"});
    EXPECT_EQ(png.status, 1);
    EXPECT_EQ(first_line(png.errors), "lv-capture: " + disk.path + "/frames/frame-000000.png: No space left on device");
    // The "frames" folder is gone as well, though its first PNG was the write that failed; what
    // remains is the filler and the earlier music.
    EXPECT_EQ(names_in(disk.path), (std::vector<std::string>{"filler", "music.wav"}));
    EXPECT_EQ(read_bytes(disk.path + "/music.wav").size(), 13u);
}

}  // namespace
