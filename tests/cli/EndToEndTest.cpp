// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EndToEndFixture.h"
#include "PosixCliRunner.h"
#include "Process.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

const std::string Cli = FOURMEND_CLI_PATH;

INSTANTIATE_TEST_SUITE_P(Posix, CommandLineEndToEndTest, ::testing::Values(&MakePosixCliRunner),
                         RunnerName);

// What only a POSIX system has: modes, named pipes, links, names that are not UTF-8, sparse files.
class EndToEndTest : public TEndToEndFixture {
protected:
    EndToEndTest() : TEndToEndFixture(MakePosixCliRunner()) {}
};

TEST_F(EndToEndTest, AMixedFolderIsReportedFileByFile) {
    const std::string captured = Copy("captured.avi", "a.avi");
    const std::string fresh = Copy("new-sound.avi", "caf\xe9.avi");
    const std::string xvid = Copy("xvid.avi", "x.avi");
    const std::string readOnly = Copy("new.avi", "ro.avi");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string dashed = Copy("new.avi", "-v.avi");
    const std::string fifo = File("pipe.avi");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string missing = File("missing.avi");

    // The files that could not be opened are named on standard error, with -v or without.
    const std::string failures =
        "fourmend-cli: " + fifo + ": not a regular file, skipped\n" +
        "fourmend-cli: " + FolderPath() +
        ": not a regular file, skipped (use -R for the AVI files in it)\n" +
        "fourmend-cli: " + missing + ": cannot open: File not found\n";
    // Only the files whose header was read and that carry DIV3 or div3 are compared: the
    // read-only one and the XVID one are left out.
    const std::string differ =
        "\n1 file differs from " + captured + " in audio format and may not join: see below.\n" +
        captured + ": " + FormatOf("DIV3", false) + " (the reference)\n" + File("caf\\xE9.avi") +
        ": " + FormatOf("div3", true) + " (audio format)\n";
    auto result = RunCli(
        {"--verbose", "--", captured, fresh, xvid, readOnly, fifo, FolderPath(), missing, dashed});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out,
              captured + ": DIV3, already right\n" +          //
                  File("caf\\xE9.avi") + ": div3 -> DIV3\n" + //
                  xvid + ": XVID, not a DIV3/div3 file\n" +   //
                  readOnly + ": read-only, skipped\n" +       //
                  dashed +
                  ": div3 -> DIV3\n"
                  "Before processing there were 1 'captured' files and 2 'new compressed' "
                  "files.\n2 files were processed correctly.\n1 files already had the "
                  "right format.\n3 files could not be opened.\n1 files were no valid "
                  "div3-files.\n1 files were of read-only and have not been processed.\n" +
                  differ);
    EXPECT_EQ(result.Err, failures);

    result = RunCli({"--", captured, fresh, xvid, readOnly, fifo, FolderPath(), missing, dashed});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out,
              "Before processing there were 3 'captured' files and 0 'new compressed' files.\n"
              "0 files were processed correctly.\n3 files already had the right format.\n"
              "3 files could not be opened.\n1 files were no valid div3-files.\n"
              "1 files were of read-only and have not been processed.\n" +
                  differ);
    EXPECT_EQ(result.Err, failures);
    ExpectOnlyCodeChanged(captured, "DIV3");
    ExpectOnlyCodeChanged(fresh, "DIV3");
    ExpectOnlyCodeChanged(xvid, "XVID");
    ExpectOnlyCodeChanged(readOnly, "div3");
    ExpectOnlyCodeChanged(dashed, "DIV3");
    ExpectDecodes(fresh);
    EXPECT_EQ(ModeOf(readOnly), 0444u);
}

TEST_F(EndToEndTest, ReadOnlyFilesAreProcessedWhenAskedAndStayReadOnly) {
    const std::string file = Copy("new-sound.avi", "ro.avi");
    ASSERT_EQ(::chmod(file.c_str(), 0440), 0);

    auto result = RunCli({file});
    EXPECT_EQ(result.ExitCode, 3);
    ExpectOnlyCodeChanged(file, "div3");

    result = RunCli({"-r", file});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out,
              "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n");
    ExpectOnlyCodeChanged(file, "DIV3");
    EXPECT_EQ(ModeOf(file), 0440u);
    ExpectDecodes(file);
}

TEST_F(EndToEndTest, KeepDateGivesTheDateBackExactly) {
    const std::string kept = Copy("new.avi", "kept.avi");
    const std::string stamped = Copy("new.avi", "stamped.avi");
    for (const auto& file : {kept, stamped}) {
        SetModificationTime(file, LocalTime(2011, 9, 23, 22, 47, 13));
    }

    EXPECT_EQ(RunCli({"-k", kept}).ExitCode, 0);
    EXPECT_EQ(RunCli({stamped}).ExitCode, 0);
    EXPECT_EQ(StatOf(kept).st_mtim.tv_sec, LocalTime(2011, 9, 23, 22, 47, 13));
    EXPECT_GT(StatOf(stamped).st_mtim.tv_sec, LocalTime(2020, 1, 1, 0, 0, 0));
    ExpectOnlyCodeChanged(kept, "DIV3");
}

TEST_F(EndToEndTest, ListWritesNothing) {
    const std::string captured = Copy("captured.avi", "a.avi");
    const std::string fresh = Copy("new.avi", "b.avi");
    const std::string xvid = Copy("xvid.avi", "c.avi");
    const std::string tiny = File("tiny.avi");
    WriteFile(tiny, AviBytes("", 100));
    for (const auto& file : {captured, fresh, xvid}) {
        SetModificationTime(file, LocalTime(2011, 9, 23, 22, 47, 13));
    }

    auto result = RunCli({"--list", captured, fresh, xvid});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, captured + ": DIV3, " + FormatOf("DIV3", false) + "\n" + fresh +
                              ": div3, " + FormatOf("div3", false) + "\n" + xvid + ": XVID, " +
                              FormatOf("XVID", true) +
                              "\nAll files share frame size, frame rate, video compression and "
                              "audio format.\n");

    result = RunCli({"--list", tiny, File("missing.avi"), FolderPath()});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out, tiny + ": too short to hold a code (100 bytes)\n" + File("missing.avi") +
                              ": cannot open: File not found\n" + FolderPath() +
                              ": not a regular file (use -R for the AVI files in it)\n");
    for (const auto& file : {captured, fresh, xvid}) {
        EXPECT_EQ(ReadFile(file), Before.at(file));
        EXPECT_EQ(StatOf(file).st_mtim.tv_sec, LocalTime(2011, 9, 23, 22, 47, 13));
    }
}

TEST_F(EndToEndTest, ARecordingPastFourGibibytesIsProcessed) {
    const std::string file = Copy("new-sound.avi", "long.avi");
    const auto size = static_cast<off_t>((std::uint64_t{4} << 30) + 20);
    ASSERT_EQ(::truncate(file.c_str(), size), 0);

    const auto result = RunCli({"-v", file});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')), file + ": div3 -> DIV3");
    EXPECT_EQ(CodeAt(file), "DIV3");
    EXPECT_EQ(StatOf(file).st_size, size);
    const auto expected = WithCode(Before.at(file), "DIV3");
    EXPECT_EQ(ReadFile(file, expected.size()), expected);
}

// One recording named as itself, through "./", a hard link and a symbolic link.
TEST_F(EndToEndTest, AFileNamedTwiceIsProcessedOnce) {
    const std::string file = Copy("new.avi", "a.avi");
    const std::string hardLink = File("h.avi");
    ASSERT_EQ(::link(file.c_str(), hardLink.c_str()), 0);
    const std::string symbolicLink = File("s.avi");
    ASSERT_EQ(::symlink("a.avi", symbolicLink.c_str()), 0);
    const std::string dotted = FolderPath() + "/./a.avi";

    const auto result = RunCli({"-v", file, dotted, hardLink, symbolicLink});
    EXPECT_EQ(result.ExitCode, 0);
    std::string expected = file + ": div3 -> DIV3\n";
    for (const auto& name : {dotted, hardLink, symbolicLink}) {
        expected += name + ": same file as " + file + ", skipped\n";
    }
    expected += "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
                "1 files were processed correctly.\n";
    EXPECT_EQ(result.Out, expected);
    ExpectOnlyCodeChanged(file, "DIV3");
}

// As the standard tools do, a command whose output is lost says so and fails; the files are
// processed all the same.
TEST(EndToEnd, OutputToAFullDiskIsAnError) {
    TTempDir dir;
    const std::string path = dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    for (const auto& options : {"-v", "--list"}) {
        SCOPED_TRACE(options);
        const auto result =
            RunProcess({"sh", "-c", "exec \"$0\" \"$1\" \"$2\" >/dev/full", Cli, options, path});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "fourmend-cli: could not write to standard output\n");
    }
    EXPECT_EQ(CodeAt(path), "DIV3");
}

// A file reached first through a read-only mount, which cannot open it for writing, and then
// through a writable mount of the same folder: the second name processes it, and the report
// counts it once. Needs a mount namespace of its own, which only root may make.
TEST(EndToEnd, AFileThatItsFirstNameCannotOpenIsProcessedThroughTheNext) {
    TTempDir dir;
    const std::string source = dir.File("bsrc");
    const std::string readOnly = dir.File("bro");
    ASSERT_EQ(::mkdir(source.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0755), 0);
    WriteFile(source + "/w.avi", AviBytes("div3"));
    constexpr int NoMount = 77;
    // A mount namespace of its own, where the system allows one (a chroot does not).
    if (RunProcess({"unshare", "--mount", "true"}).ExitCode != 0) {
        GTEST_SKIP() << "no mount namespace of its own here";
    }
    const auto result =
        RunProcess({"unshare", "--mount", "sh", "-c",
                    "mount --bind \"$1\" \"$2\" && mount -o remount,bind,ro \"$2\" || exit 77\n"
                    "exec \"$0\" -v \"$2/w.avi\" \"$1/w.avi\"",
                    Cli, source, readOnly});
    if (::geteuid() != 0 || result.ExitCode == NoMount) {
        GTEST_SKIP() << "a read-only mount of its own needs root: " << result.Err;
    }
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // The name that could not open it is still named, among the failures, on standard error.
    EXPECT_EQ(result.Err,
              "fourmend-cli: " + readOnly + "/w.avi: cannot open: File access denied\n");
    EXPECT_EQ(result.Out, source + "/w.avi: div3 -> DIV3\n"
                                   "Before processing there were 0 'captured' files and 1 'new "
                                   "compressed' files.\n"
                                   "1 files were processed correctly.\n");
    EXPECT_EQ(CodeAt(source + "/w.avi"), "DIV3");
}

// Files mounted over names in a walked folder (bind mounts), whose entries in the folder's listing
// give the numbers of the files they cover: nothing changed, so each is read and processed as the
// file mounted, and one mounted from a file the walk found too is that file again. The folder's
// first file in listing order, which shows the walk whether the listing's numbers can be trusted,
// is left as it is. Needs a mount namespace of its own, which only root may make.
TEST(EndToEnd, AFileMountedOverANameInAWalkedFolderIsTheFileMounted) {
    TTempDir dir;
    const std::string top = dir.File("top");
    ASSERT_EQ(::mkdir(top.c_str(), 0755), 0);
    const std::vector<std::string> names = {"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"};
    for (const auto& name : names) {
        WriteFile(top + "/" + name, AviBytes("div3"));
    }
    const std::string outside = dir.File("outside.avi");
    WriteFile(outside, AviBytes("div3"));
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(top)) {
        listed.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(listed.size(), names.size());
    // The first listed stays, the second is covered by the file outside, the third by the first.
    const std::string& first = listed[0];
    const std::string& fromOutside = listed[1];
    const std::string& again = listed[2];
    constexpr int NoMount = 77;
    if (RunProcess({"unshare", "--mount", "true"}).ExitCode != 0) {
        GTEST_SKIP() << "no mount namespace of its own here";
    }
    const auto result =
        RunProcess({"unshare", "--mount", "sh", "-c",
                    "mount --bind \"$1\" \"$2/$3\" && mount --bind \"$2/$4\" \"$2/$5\" || exit 77\n"
                    "\"$0\" --list -R \"$2\" && exec \"$0\" -v -R \"$2\"",
                    Cli, outside, top, fromOutside, first, again});
    if (result.ExitCode == NoMount) {
        GTEST_SKIP() << "a bind mount of its own needs root: " << result.Err;
    }

    std::string expected;
    for (const auto& name : names) {
        expected += top + "/" + name + ": div3, 640x480, 25 fps, video DIV3, no audio\n";
    }
    expected += "All files share frame size, frame rate, video compression and audio format.\n";
    const std::string& earlier = std::min(first, again);
    for (const auto& name : names) {
        expected += top + "/" + name;
        expected += name == std::max(first, again)
                        ? ": same file as " + top + "/" + earlier + ", skipped\n"
                        : ": div3 -> DIV3\n";
    }
    expected += "Before processing there were 0 'captured' files and 4 'new compressed' files.\n"
                "4 files were processed correctly.\n";
    EXPECT_EQ(result.Out, expected);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(CodeAt(outside), "DIV3");
    EXPECT_EQ(CodeAt(top + "/" + first), "DIV3");
    // The files that the mounts covered are as they were.
    EXPECT_EQ(CodeAt(top + "/" + fromOutside), "div3");
    EXPECT_EQ(CodeAt(top + "/" + again), "div3");
}

} // namespace
} // namespace fourmend
