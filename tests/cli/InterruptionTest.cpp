// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Process.h"
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Waits until `path` exists; says whether it came within the time.
bool AwaitFile(const std::string& path) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The command line, working on one file after another, is signalled after it wrote the first
// file's code, while that file has neither its date nor its read-only attribute back.
TEST(Interruption, TheFileAtHandIsFinishedThenTheRunStops) {
    constexpr time_t OldTime = 1'300'000'000;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TTempDir dir;
        const std::string first = dir.File("a.avi");
        const std::string second = dir.File("b.avi");
        for (const auto& path : {first, second}) {
            WriteFile(path, AviBytes("div3"));
            SetModificationTime(path, OldTime, 250);
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        }
        const std::string ready = dir.File("paused");

        TStartedProcess cli(
            {FOURMEND_PAUSED_CLI_PATH, ready, "-v", "-k", "-r", "--jobs", "1", first, second});
        ASSERT_TRUE(AwaitFile(ready));
        ASSERT_EQ(::kill(cli.Pid(), signal), 0);
        const auto result = cli.Wait();

        EXPECT_EQ(result.ExitCode, 128 + signal);
        EXPECT_EQ(result.Out, first + ": div3 -> DIV3\n"
                                      "An unexpected error occurred while processing.Till this "
                                      "error there was the following progress:\n"
                                      "1 files were processed correctly.\n");
        EXPECT_EQ(result.Err,
                  "fourmend-cli: Interrupted by signal " + std::to_string(signal) + ".\n");
        EXPECT_EQ(CodeAt(first), "DIV3");
        EXPECT_EQ(CodeAt(second), "div3");
        for (const auto& path : {first, second}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(ModeOf(path), 0444u);
            EXPECT_EQ(StatOf(path).st_mtim.tv_sec, OldTime);
            EXPECT_EQ(StatOf(path).st_mtim.tv_nsec, 250);
        }
    }
}

// A list on standard input whose writer is slow (a line every few seconds) does not hold a
// signal up: the command stops within a second, before any file is touched.
TEST(Interruption, ASlowListIsLeftAtOnce) {
    TTempDir dir;
    const std::string path = dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    TProcessSetup setup;
    setup.InputParts = {path + "\n", path + "\n", path + "\n"};
    setup.Pause = std::chrono::seconds(4);
    setup.Signal = SIGINT;
    setup.SignalAfter = std::chrono::milliseconds(300);

    const auto result = RunProcess({FOURMEND_CLI_PATH, "--files-from", "-"}, setup);
    EXPECT_EQ(result.ExitCode, 130);
    EXPECT_LT(result.Lasted, std::chrono::milliseconds(300 + 1000));
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "fourmend-cli: Interrupted by signal 2.\n");
    EXPECT_EQ(CodeAt(path), "div3");
}

// A list on a named pipe (`--files-from FIFO`, `<(...)`) does not hold a signal up either, whether
// its writer keeps it open and sends nothing or it has no writer yet: the command stops within a
// second, before any file is touched.
TEST(Interruption, AListOnANamedPipeIsLeftAtOnce) {
    using namespace std::chrono_literals;
    for (const bool writerHoldsIt : {true, false}) {
        for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
            SCOPED_TRACE(::testing::Message()
                         << (writerHoldsIt ? "a silent writer" : "no writer") << ", " << signal);
            TTempDir dir;
            const std::string path = dir.File("a.avi");
            WriteFile(path, AviBytes("div3"));
            const std::string list = dir.File("list");
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);

            // The writer opens the pipe as soon as a reader has; without one, it comes only after
            // three seconds, so that a command that waits for it ends too. Either way it writes
            // nothing and closes the pipe after three seconds.
            std::atomic<bool> done = false;
            std::thread writer([&] {
                const auto comes = std::chrono::steady_clock::now() + (writerHoldsIt ? 0s : 3s);
                const auto leaves = std::chrono::steady_clock::now() + 3s;
                int pipe = -1;
                while (!done && std::chrono::steady_clock::now() < leaves) {
                    if (pipe < 0 && std::chrono::steady_clock::now() >= comes) {
                        pipe = ::open(list.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    }
                    std::this_thread::sleep_for(5ms);
                }
                if (!writerHoldsIt && pipe < 0) {
                    pipe = ::open(list.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                }
                if (pipe >= 0) {
                    ::close(pipe);
                }
            });

            const auto started = std::chrono::steady_clock::now();
            TStartedProcess cli({FOURMEND_CLI_PATH, "--files-from", list});
            std::this_thread::sleep_for(300ms);
            ASSERT_EQ(::kill(cli.Pid(), signal), 0);
            const auto result = cli.Wait();
            const auto lasted = std::chrono::steady_clock::now() - started;
            done = true;
            writer.join();

            EXPECT_EQ(result.ExitCode, 128 + signal);
            EXPECT_LT(lasted, 300ms + 1000ms);
            EXPECT_EQ(result.Out, "");
            EXPECT_EQ(result.Err,
                      "fourmend-cli: Interrupted by signal " + std::to_string(signal) + ".\n");
            EXPECT_EQ(CodeAt(path), "div3");
        }
    }
}

// The command line notes the dates before its run. A name swapped for another file after that
// reaches a file whose date was never noted: that file keeps the date it had when the run
// opened it, and the file the name reached before keeps its own.
TEST(PausedRun, ANameSwappedDuringTheRunKeepsTheDateOfTheFileItNowReaches) {
    constexpr time_t FirstTime = 1'100'000'000;
    constexpr time_t SecondTime = 1'200'000'000;
    constexpr time_t NewcomerTime = 1'300'000'000;
    TTempDir dir;
    const std::string first = dir.File("a.avi");
    const std::string second = dir.File("b.avi");
    const std::string newcomer = dir.File("new.avi");
    const std::string secondFile = dir.File("second-file.avi");
    for (const auto& [path, time] :
         {std::pair{first, FirstTime}, {second, SecondTime}, {newcomer, NewcomerTime}}) {
        WriteFile(path, AviBytes("div3"));
        SetModificationTime(path, time, 500);
    }
    ASSERT_EQ(::link(second.c_str(), secondFile.c_str()), 0);
    const std::string ready = dir.File("paused");

    TStartedProcess cli({FOURMEND_PAUSED_CLI_PATH, ready, "-v", "-k", first, second});
    ASSERT_TRUE(AwaitFile(ready));
    ASSERT_EQ(::rename(newcomer.c_str(), second.c_str()), 0);
    ASSERT_EQ(::unlink(ready.c_str()), 0);
    const auto result = cli.Wait();

    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, first + ": div3 -> DIV3\n" + second +
                              ": div3 -> DIV3\n"
                              "Before processing there were 0 'captured' files and 2 'new "
                              "compressed' files.\n"
                              "2 files were processed correctly.\n");
    EXPECT_EQ(StatOf(first).st_mtim.tv_sec, FirstTime);
    EXPECT_EQ(StatOf(second).st_mtim.tv_sec, NewcomerTime);
    EXPECT_EQ(StatOf(second).st_mtim.tv_nsec, 500);
    EXPECT_EQ(CodeAt(secondFile), "div3");
    EXPECT_EQ(StatOf(secondFile).st_mtim.tv_sec, SecondTime);
}

// `fourmend-cli -v * | head -1`: the reader goes, and the run still does all its work before it
// says that its output could not be written.
TEST(Interruption, AClosedOutputPipeDoesNotCutTheRunShort) {
    TTempDir dir;
    std::vector<std::string> arguments = {FOURMEND_CLI_PATH, "-v"};
    for (int i = 0; i < 200; ++i) {
        arguments.push_back(dir.File(std::to_string(i) + ".avi"));
        WriteFile(arguments.back(), AviBytes("div3"));
    }
    TProcessSetup setup;
    setup.OutToClosedPipe = true;

    const auto result = RunProcess(arguments, setup);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "fourmend-cli: could not write to standard output\n");
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        ASSERT_EQ(CodeAt(arguments[i]), "DIV3") << arguments[i];
    }
}

} // namespace
} // namespace fourmend
