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

// Checks the command's exit codes, what it prints and the bytes it leaves on disk. Each test
// copies its fixtures into the test's folder, runs the command on the copies through RunCli, and
// compares files with Before, which holds a copy's earlier bytes under its path, so only a path
// that came from Copy can be looked up there. Runs within a test build on one another: a later one
// finds the codes and the output file that earlier ones left.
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
    // a.avi and c.avi hold DIV3 already, so only b.avi and d.avi are rewritten: 2 processed and 2
    // already right.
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

    // All four files hold DIV3 now, so the counts are 4 and 0 and the line about files already
    // right is absent. The text in differ still fits, as a run changes neither the audio nor the
    // bitmap header's code.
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

// With the audio stream first, the video stream's code lies further on, so its place has to be
// found in the file, and the output names the offset.
TEST_P(CommandLineEndToEndTest, AFileWithItsAudioFirstIsRewrittenInItsVideoStreamHeader) {
    const std::string file = Copy("new-audio-first.avi", "a.avi");
    const auto& bytes = Before.at(file);
    const std::optional<std::size_t> offset = VideoCodeOffsetIn(bytes, "div3");
    ASSERT_TRUE(offset.has_value());
    // Guards the fixture: with the code at 112 the test would not show that the command looks for
    // it.
    ASSERT_NE(*offset, 112u);
    const std::string at = " (at offset " + std::to_string(*offset) + ")";

    // The listing comes first, while the file still holds div3; the run after it expects to find
    // that code unchanged.
    EXPECT_EQ(RunCli({"--list", file}).Out,
              file + ": div3" + at + ", " + FormatOf("div3", true) + "\n");
    const auto result = RunCli({"-v", file});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, file + ": div3 -> DIV3" + at +
                              "\nBefore processing there were 0 'captured' files and 1 'new "
                              "compressed' files.\n1 files were processed correctly.\n");
    // The whole file is compared, so a write at any other place fails the test too.
    EXPECT_EQ(Runner->ReadBytes(file), WithCodeAt(bytes, *offset, "DIV3"));
    ExpectDecodes(file);
}

TEST_P(CommandLineEndToEndTest, ExitCodesTellHowTheCommandEnded) {
    const std::string fresh = Copy("new.avi", "b.avi");

    // Without -m the mode is captured, so div3 becomes DIV3.
    auto result = RunCli({fresh});
    EXPECT_EQ(result.ExitCode, 0);
    ExpectOnlyCodeChanged(fresh, "DIV3");

    // No file at all, an unknown mode, two options that exclude each other, and an unknown option:
    // each ends with 2 and prints only to standard error.
    for (const auto& wrong : std::vector<std::vector<std::string>>{
             {}, {"-m", "other", fresh}, {"--list", "-k", fresh}, {"--unknown", fresh}}) {
        result = RunCli(wrong);
        EXPECT_EQ(result.ExitCode, 2) << result.Err;
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err, "");
    }
    ExpectOnlyCodeChanged(fresh, "DIV3");
}

// Pieces of one recording, one captured and one compressed anew, joined into a file that a
// decoder plays without a complaint; the pieces are only read.
TEST_P(CommandLineEndToEndTest, JoinWritesOneFileOfThePiecesAndChangesNoPiece) {
    const std::vector<std::string> pieces = {Copy("captured-sound.avi", "a.avi"),
                                             Copy("new-sound.avi", "b.avi"),
                                             Copy("captured-sound.avi", "c.avi")};
    const std::string output = File("joined.avi");

    // The pieces hold both codes, so the joined file's code must come from the mode and not from
    // each piece. The second round needs --force, as the first has left its output at the same
    // path.
    for (const auto& [mode, code] :
         {std::pair{"captured", "DIV3"}, std::pair{"new-compressed", "div3"}}) {
        auto result =
            RunCli({"--join", output, "-m", mode, "--force", pieces[0], pieces[1], pieces[2]});
        // An assertion, since without a joined file the reading below has nothing to work on.
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        const std::vector<std::uint8_t> joined = Runner->ReadBytes(output);
        // The size is taken from the file itself, so the report must match what is on disk; 75
        // frames in 3 seconds are 25 a second.
        EXPECT_EQ(result.Out,
                  output + ": " + std::to_string(joined.size()) + " bytes, 75 frames, 0:03\n");
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(CodeIn(joined), code);
        ExpectDecodes(output);
    }
    for (const auto& piece : pieces) {
        EXPECT_EQ(Runner->ReadBytes(piece), Before.at(piece)) << piece;
    }

    // An OUT that exists is left as it is without --force.
    const std::vector<std::uint8_t> joined = Runner->ReadBytes(output);
    const auto kept = RunCli({"--join", output, pieces[0]});
    EXPECT_EQ(kept.ExitCode, 2);
    EXPECT_EQ(kept.Err, "fourmend-cli: " + output +
                            " exists already: --force replaces it\n"
                            "Run 'fourmend-cli --help' for more information.\n");
    EXPECT_EQ(Runner->ReadBytes(output), joined);
}

// Reasons are given per piece: the silent one is measured against the first piece's format, while
// the XVID one is refused for its code alone. The exit code is 3, not the 2 of a usage error.
TEST_P(CommandLineEndToEndTest, JoinRefusesPiecesThatWillNotJoinNamingEachAndWritesNothing) {
    const std::string sound = Copy("captured-sound.avi", "a.avi");
    const std::string silent = Copy("new.avi", "b.avi");
    const std::string xvid = Copy("xvid.avi", "c.avi");
    const std::string output = File("joined.avi");

    const auto result = RunCli({"--join", output, sound, silent, xvid});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "fourmend-cli: These pieces will not join, so " + output +
                              " was not written:\n" + silent + ": differs from " + sound +
                              " in audio format\n" + xvid + ": XVID, not a DIV3/div3 file\n");
    // Listing the output shows that it does not exist, in words that are the same on every
    // platform.
    EXPECT_EQ(RunCli({"--list", output}).Out, output + ": cannot open: File not found\n");

    // The output named as one of the pieces.
    const auto itself = RunCli({"--join", sound, "--force", sound});
    // With --force given, an output that exists is no obstacle, so this refusal comes from the
    // output being a piece. The message names the path twice, as output and as piece.
    EXPECT_EQ(itself.ExitCode, 3);
    EXPECT_EQ(itself.Err, "fourmend-cli: " + sound + " is one of the pieces (" + sound +
                              "): nothing was written\n");
    EXPECT_EQ(Runner->ReadBytes(sound), Before.at(sound));
}

// Options that belong to a rewriting run or a listing are refused beside --join before anything is
// written, with a message that names the option in its long form even where the short one was
// typed.
TEST_P(CommandLineEndToEndTest, JoinWithARunsOwnOptionsIsAUsageError) {
    const std::string piece = Copy("captured.avi", "a.avi");
    const std::string output = File("joined.avi");
    for (const auto& [option, message] : {std::pair{"-k", "--keep-date excludes --join"},
                                          std::pair{"-r", "--read-only excludes --join"},
                                          std::pair{"--list", "--list excludes --join"}}) {
        const auto result = RunCli({"--join", output, option, piece});
        EXPECT_EQ(result.ExitCode, 2) << option;
        EXPECT_EQ(result.Err, std::string("fourmend-cli: ") + message +
                                  "\nRun 'fourmend-cli --help' for more information.\n");
    }
    // The reverse case: --force without --join is a usage error too.
    EXPECT_EQ(RunCli({"--force", piece}).ExitCode, 2);
    // Checked once after all the commands: none of them may have made the output or touched the
    // piece.
    EXPECT_EQ(RunCli({"--list", output}).Out, output + ": cannot open: File not found\n");
    EXPECT_EQ(Runner->ReadBytes(piece), Before.at(piece));
}

} // namespace
} // namespace fourmend
