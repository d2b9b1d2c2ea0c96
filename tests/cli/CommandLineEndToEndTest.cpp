// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// fourmend-cli run on copies of AVI files that ffmpeg's muxer wrote, alike on every platform: each
// platform's tests pass in the runner that starts the program there.

#include "EndToEndFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

TEST_P(CommandLineEndToEndTest, BothModesRewriteOnlyTheCodeAndTheFilesStillDecode) {
    const std::vector<std::string> files = {Copy("captured.avi", "a.avi"), Copy("new.avi", "b.avi"),
                                            Copy("captured-sound.avi", "c.avi"),
                                            Copy("new-sound.avi", "d.avi")};

    // The files with sound differ from the first, which has none, as a tie goes to the first; the
    // bitmap header's code, which stays "div3" in b.avi and d.avi, is no difference.
    const std::string differ = "\n2 files differ from " + files[0] +
                               " in audio format and may not join: see below.\n" + files[0] + ": " +
                               FormatOf("DIV3", false) + " (the reference)\n" + files[2] + ": " +
                               FormatOf("DIV3", true) + " (audio format)\n" + files[3] + ": " +
                               FormatOf("div3", true) + " (audio format)\n";
    auto result = RunCli({"-m", "captured", files[0], files[1], files[2], files[3]});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out,
              "Before processing there were 2 'captured' files and 2 'new compressed' files.\n"
              "2 files were processed correctly.\n2 files already had the right format.\n" +
                  differ);
    EXPECT_EQ(result.Err, "");
    for (const auto& file : files) {
        ExpectOnlyCodeChanged(file, "DIV3");
        ExpectDecodes(file);
    }

    result = RunCli({"--mode", "new-compressed", files[0], files[1], files[2], files[3]});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out,
              "Before processing there were 4 'captured' files and 0 'new compressed' files.\n"
              "4 files were processed correctly.\n" +
                  differ);
    for (const auto& file : files) {
        ExpectOnlyCodeChanged(file, "div3");
        ExpectDecodes(file);
    }
}

TEST_P(CommandLineEndToEndTest, AFileWithItsAudioFirstIsRewrittenInItsVideoStreamHeader) {
    const std::string file = Copy("new-audio-first.avi", "a.avi");
    const auto& bytes = Before.at(file);
    const std::optional<std::size_t> offset = VideoCodeOffsetIn(bytes, "div3");
    ASSERT_TRUE(offset.has_value());
    ASSERT_NE(*offset, 112u);
    const std::string at = " (at offset " + std::to_string(*offset) + ")";

    EXPECT_EQ(RunCli({"--list", file}).Out,
              file + ": div3" + at + ", " + FormatOf("div3", true) + "\n");
    const auto result = RunCli({"-v", file});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, file + ": div3 -> DIV3" + at +
                              "\nBefore processing there were 0 'captured' files and 1 'new "
                              "compressed' files.\n1 files were processed correctly.\n");
    EXPECT_EQ(Runner->ReadBytes(file), WithCodeAt(bytes, *offset, "DIV3"));
    ExpectDecodes(file);
}

TEST_P(CommandLineEndToEndTest, ExitCodesTellHowTheCommandEnded) {
    const std::string fresh = Copy("new.avi", "b.avi");

    auto result = RunCli({fresh});
    EXPECT_EQ(result.ExitCode, 0);
    ExpectOnlyCodeChanged(fresh, "DIV3");

    for (const auto& wrong : std::vector<std::vector<std::string>>{
             {}, {"-m", "other", fresh}, {"--list", "-k", fresh}, {"--unknown", fresh}}) {
        result = RunCli(wrong);
        EXPECT_EQ(result.ExitCode, 2) << result.Err;
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err, "");
    }
    ExpectOnlyCodeChanged(fresh, "DIV3");
}

} // namespace
} // namespace fourmend
