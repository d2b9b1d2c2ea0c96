// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PosixCliRunner.h"

#include "Process.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace fourmend::testing {

namespace {

// Runs the command-line program as a child process, at a path fixed when the tests are built, and
// returns its exit code and both output streams. The AVI inputs are made on first request, shared
// by the whole test process, and copied to where a test wants them, so changing a copy leaves the
// shared one intact. Unavailable() must have returned an empty string before a fixture is copied,
// as without ffmpeg there is no fixture folder to copy from.
const std::string Cli = FOURMEND_CLI_PATH;

// AVI files written by ffmpeg's muxer, made once for all tests; none where ffmpeg is missing.
std::unique_ptr<TTempDir> MakeFixtures() {
    if (!HasProgram("ffmpeg")) {
        return nullptr;
    }
    auto fixtures = std::make_unique<TTempDir>();
    const std::vector<std::string> video = {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=25"};
    const std::vector<std::string> audio = {"-f",   "lavfi",    "-i", "sine=frequency=440",
                                            "-c:a", "pcm_s16le"};
    // The flag says whether the sine input is added: "new.avi" gets the test picture alone,
    // "new-sound.avi" both.
    const std::map<std::string, std::pair<std::vector<std::string>, bool>> recipes = {
        {"captured.avi", {{"-c:v", "msmpeg4", "-vtag", "DIV3"}, false}},
        {"captured-sound.avi", {{"-c:v", "msmpeg4", "-vtag", "DIV3"}, true}},
        {"new.avi", {{"-c:v", "msmpeg4", "-vtag", "div3"}, false}},
        {"new-sound.avi", {{"-c:v", "msmpeg4", "-vtag", "div3"}, true}},
        {"xvid.avi", {{"-c:v", "mpeg4", "-vtag", "XVID"}, true}},
        // The audio stream first: the video's stream header is not the first.
        {"new-audio-first.avi",
         {{"-map", "1:a", "-map", "0:v", "-c:v", "msmpeg4", "-vtag", "div3"}, true}},
    };
    for (const auto& [name, recipe] : recipes) {
        std::vector<std::string> command = {"ffmpeg", "-v", "error", "-y"};
        // ffmpeg applies options to the file that follows them, so both inputs must come before
        // the recipe's codec options and the output name.
        command.insert(command.end(), video.begin(), video.end());
        if (recipe.second) {
            command.insert(command.end(), audio.begin(), audio.end());
        }
        command.insert(command.end(), recipe.first.begin(), recipe.first.end());
        // Both generated sources are endless; the one-second limit is what lets ffmpeg finish.
        command.insert(command.end(), {"-t", "1", fixtures->File(name)});
        const auto made = RunProcess(command);
        EXPECT_EQ(made.ExitCode, 0) << made.Err;
    }
    return fixtures;
}

const TTempDir* Fixtures() {
    // Built on the first call; a null result is kept too, so ffmpeg is not looked for again.
    static const std::unique_ptr<TTempDir> fixtures = MakeFixtures();
    return fixtures.get();
}

class TPosixCliRunner final : public TCliRunner {
public:
    std::string Unavailable() const override {
        return Fixtures() ? "" : "ffmpeg is not installed; the test command installs it";
    }

    TCliResult Run(const std::vector<std::string>& arguments) const override {
        std::vector<std::string> command = {Cli};
        command.insert(command.end(), arguments.begin(), arguments.end());
        TProcessResult result = RunProcess(command);
        return {result.ExitCode, std::move(result.Out), std::move(result.Err)};
    }

    std::string Folder() const override { return Dir.Path(); }
    std::string File(const std::string& name) const override { return Dir.File(name); }

    void CopyFixture(const std::string& fixture, const std::string& path) const override {
        // Throws if `path` already exists.
        std::filesystem::copy_file(Fixtures()->File(fixture), path);
    }

    std::vector<std::uint8_t> ReadBytes(const std::string& path) const override {
        return ReadFile(path);
    }

    void ExpectDecodes(const std::string& path) const override {
        // Decodes every frame and discards the result. ffmpeg can report damaged data and still
        // exit with 0, so its messages are checked as well.
        const auto decoded = RunProcess({"ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"});
        EXPECT_EQ(decoded.ExitCode, 0);
        EXPECT_EQ(decoded.Out + decoded.Err, "") << path;
    }

private:
    TTempDir Dir;
};

} // namespace

std::unique_ptr<TCliRunner> MakePosixCliRunner() {
    return std::make_unique<TPosixCliRunner>();
}

} // namespace fourmend::testing
