// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// fourmend-cli --join on pieces that ffmpeg wrote, checked with ffmpeg's own reading of the
// joined file, and stopped by a signal or a full disk on the way.

#include "Process.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

const std::string Cli = FOURMEND_CLI_PATH;

class JoinEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasProgram("ffmpeg") || !HasProgram("ffprobe")) {
            GTEST_SKIP() << "ffmpeg is not installed; the test command installs it";
        }
    }

    // A piece of `seconds` seconds, its code `code`, with PCM sound of `tone` Hz unless 0.
    std::string Piece(const std::string& name, const std::string& code, int tone,
                      const std::string& size = "176x144", int seconds = 1) {
        const std::string path = Dir.File(name);
        std::vector<std::string> command = {
            "ffmpeg", "-v",    "error", "-y",
            "-f",     "lavfi", "-i",    "testsrc=size=" + size + ":rate=25"};
        if (tone > 0) {
            command.insert(command.end(),
                           {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(tone), "-c:a",
                            "pcm_s16le"});
        }
        command.insert(command.end(), {"-c:v", "msmpeg4", "-vtag", code, "-g", "10", "-q:v", "2",
                                       "-t", std::to_string(seconds), path});
        const auto made = RunProcess(command);
        EXPECT_EQ(made.ExitCode, 0) << made.Err;
        return path;
    }

    // What ffmpeg's reading of the file's video packets gives, a line each: the packet's hash,
    // and its flags (K for a keyframe).
    static std::vector<std::string> VideoPackets(const std::string& path) {
        const auto hashes = RunProcess({"ffmpeg", "-v", "error", "-i", path, "-map", "0:v", "-c",
                                        "copy", "-f", "framemd5", "-"});
        const auto flags = RunProcess({"ffprobe", "-v", "error", "-select_streams", "v",
                                       "-show_entries", "packet=flags", "-of", "csv=p=0", path});
        EXPECT_EQ(hashes.Err + flags.Err, "") << path;
        std::istringstream hashLines(hashes.Out);
        std::istringstream flagLines(flags.Out);
        std::vector<std::string> packets;
        for (std::string line; std::getline(hashLines, line);) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::string flag;
            std::getline(flagLines, flag);
            packets.push_back(line.substr(line.rfind(',') + 1) + " " + flag);
        }
        return packets;
    }

    // The decoded sound, as 16-bit samples.
    static std::string Sound(const std::string& path) {
        return RunProcess({"ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-f", "s16le", "-"})
            .Out;
    }

    TTempDir Dir;
};

TEST_F(JoinEndToEndTest, EveryVideoPacketKeyframeFlagAndSoundSampleOfThePiecesInOrder) {
    const std::vector<std::string> pieces = {Piece("a.avi", "DIV3", 440),
                                             Piece("b.avi", "div3", 660, "176x144", 2),
                                             Piece("c.avi", "DIV3", 880)};
    const std::string output = Dir.File("joined.avi");

    const auto result = RunProcess({Cli, "--join", output, pieces[0], pieces[1], pieces[2]});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;

    std::vector<std::string> packets;
    std::string sound;
    for (const auto& piece : pieces) {
        const auto own = VideoPackets(piece);
        packets.insert(packets.end(), own.begin(), own.end());
        sound += Sound(piece);
    }
    EXPECT_EQ(packets.size(), 100U);
    EXPECT_EQ(VideoPackets(output), packets);
    EXPECT_TRUE(Sound(output) == sound);
    const auto decoded = RunProcess({"ffmpeg", "-v", "error", "-i", output, "-f", "null", "-"});
    EXPECT_EQ(decoded.ExitCode, 0);
    EXPECT_EQ(decoded.Out + decoded.Err, "");
}

// Signalled once the joined file's first bytes are written: nothing is left, under either name.
TEST_F(JoinEndToEndTest, ASignalMidJoinLeavesNothingBehind) {
    const std::string a = Piece("a.avi", "DIV3", 0);
    const std::string b = Piece("b.avi", "div3", 0);
    const std::string ready = Dir.File("paused");
    const std::string output = Dir.File("joined.avi");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TStartedProcess cli({FOURMEND_PAUSED_CLI_PATH, ready, "--join", output, a, b});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::access(ready.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The temporary file is there, beside the pieces.
        EXPECT_EQ(NamesIn(Dir.Path()).size(), 4U);
        ASSERT_EQ(::kill(cli.Pid(), signal), 0);
        const auto result = cli.Wait();
        ::unlink(ready.c_str());

        EXPECT_EQ(result.ExitCode, 128 + signal);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "fourmend-cli: The join was interrupted, and " + output +
                                  " was not written.\nfourmend-cli: Interrupted by signal " +
                                  std::to_string(signal) + ".\n");
        EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{"a.avi", "b.avi"}));
    }
}

// The output on a small file system that fills up: the message says so, and nothing is left
// there. Needs a mount namespace of its own, which only root may make.
TEST_F(JoinEndToEndTest, AFullDiskLeavesNothingBehind) {
    // One piece four times over: more than the file system holds.
    const std::string a = Piece("a.avi", "DIV3", 440, "640x480", 4);
    ASSERT_GT(std::filesystem::file_size(a) * 4, 2U << 20);
    const std::string small = Dir.File("small");
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    constexpr int NoMount = 77;
    if (::geteuid() != 0 || RunProcess({"unshare", "--mount", "true"}).ExitCode != 0) {
        GTEST_SKIP() << "a file system of its own needs root and a mount namespace";
    }
    const auto result =
        RunProcess({"unshare", "--mount", "sh", "-c",
                    "mount -t tmpfs -o size=2m tmpfs \"$1\" || exit 77\n"
                    "\"$0\" --join \"$1/joined.avi\" \"$2\" \"$2\" \"$2\" \"$2\"; code=$?\n"
                    "ls -A \"$1\"; exit $code",
                    Cli, small, a});
    if (result.ExitCode == NoMount) {
        GTEST_SKIP() << "a tmpfs of its own cannot be mounted here: " << result.Err;
    }
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "fourmend-cli: " + small + "/joined.avi: cannot write: Disk full\n" +
                              "The join stopped, and " + small + "/joined.avi was not written.\n");
}

} // namespace
} // namespace fourmend
