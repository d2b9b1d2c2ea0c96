// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviBytes.h"
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fourmend::testing {

// fourmend-cli run on copies of AVI files that ffmpeg's muxer wrote, through the platform's
// runner.
class TEndToEndFixture : public ::testing::Test {
protected:
    explicit TEndToEndFixture(std::unique_ptr<TCliRunner> runner) : Runner(std::move(runner)) {}

    void SetUp() override {
        if (const std::string unavailable = Runner->Unavailable(); !unavailable.empty()) {
            GTEST_SKIP() << unavailable;
        }
    }

    std::string FolderPath() const { return Runner->Folder(); }
    std::string File(const std::string& name) const { return Runner->File(name); }

    // A copy of a fixture in this test's own folder.
    std::string Copy(const std::string& fixture, const std::string& name) {
        const std::string path = File(name);
        Runner->CopyFixture(fixture, path);
        Before[path] = Runner->ReadBytes(path);
        return path;
    }

    // The file is as it was, but for the code at offset 112, which is now `code`.
    void ExpectOnlyCodeChanged(const std::string& path, const std::string& code) const {
        const std::vector<std::uint8_t> bytes = Runner->ReadBytes(path);
        EXPECT_EQ(bytes, WithCode(Before.at(path), code)) << path;
        EXPECT_EQ(CodeIn(bytes), code);
    }

    void ExpectDecodes(const std::string& path) const { Runner->ExpectDecodes(path); }

    // How --list and the lines after a run's report give a fixture's format.
    static std::string FormatOf(const std::string& compression, bool sound) {
        return "176x144, 25 fps, video " + compression +
               (sound ? ", audio 0x0001 1 ch 44100 Hz 16 bit align 2" : ", no audio");
    }

    TCliResult RunCli(const std::vector<std::string>& arguments) const {
        return Runner->Run(arguments);
    }

    std::unique_ptr<TCliRunner> Runner;
    std::map<std::string, std::vector<std::uint8_t>> Before;
};

// The tests that run alike on every platform, each with the runner its platform passes in.
class CommandLineEndToEndTest : public TEndToEndFixture,
                                public ::testing::WithParamInterface<TCliRunnerMaker> {
protected:
    CommandLineEndToEndTest() : TEndToEndFixture(GetParam()()) {}
};

// The name of a test's run with its platform's runner, which the instantiation's name already
// tells: the same in every build, where the maker's address would not be.
inline std::string RunnerName(const ::testing::TestParamInfo<TCliRunnerMaker>&) {
    return "Runner";
}

} // namespace fourmend::testing
