// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Process.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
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

// The command line is signalled after it wrote the first file's code, while that file has
// neither its date nor its read-only attribute back.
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

        TStartedProcess cli({FOURMEND_PAUSED_CLI_PATH, ready, "-v", "-k", "-r", first, second});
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
