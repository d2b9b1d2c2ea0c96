// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"
#include "AviPieceWriter.h"
#include "CommandInProcess.h"
#include "CountdownInterruption.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"
#include "OutcomeText.h"
#include "PosixFileServices.h"
#include "ProgramInfo.h"
#include "SlowedFileServices.h"
#include "SystemErrorWords.h"
#include "TempDir.h"

#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <sstream>

namespace fourmend {
namespace {

using namespace fourmend::testing;

TCommandResult Command(std::vector<std::string> arguments, TFileServices& services,
                       const TInterruption* interruption = nullptr) {
    return RunCommandInProcess(std::move(arguments), services,
                               TConsole{.Interruption = interruption});
}

// An output that takes no bytes, as a full disk does.
class TFullBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(CommandLine, UsageErrorsExitWithTwoAndPrintOnlyToStandardError) {
    TPosixFileServices services;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-v"},
        {"--mode", "bogus", "a.avi"},
        {"--mode"},
        {"--frobnicate", "a.avi"},
        {"--list", "-k", "a.avi"},
        {"--list", "-m", "captured", "a.avi"},
        {"--jobs", "0", "a.avi"},
        {"-j", "257", "a.avi"},
        {"--jobs", "many", "a.avi"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto result = Command(arguments, services);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.starts_with("fourmend-cli: ")) << result.Err;
        EXPECT_TRUE(result.Err.ends_with("\nRun 'fourmend-cli --help' for more information.\n"))
            << result.Err;
    }
}

// An option given without its value is named in the program's words, with the values it takes
// where it has a choice of them; the parser's names for the value's type are never shown.
TEST(CommandLine, AnOptionWithoutItsValueIsNamedWithTheValuesItTakes) {
    TPosixFileServices services;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-m"}, "fourmend-cli: --mode requires a value: captured or new-compressed\n"},
        {{"a.avi", "--mode"},
         "fourmend-cli: --mode requires a value: captured or new-compressed\n"},
        {{"a.avi", "--files-from"}, "fourmend-cli: --files-from requires a value\n"},
        {{"a.avi", "--jobs"}, "fourmend-cli: --jobs requires a value\n"},
    };
    for (const auto& [arguments, start] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto result = Command(arguments, services);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Err, start + "Run 'fourmend-cli --help' for more information.\n");
    }
}

// Files stand anywhere among the options, in the order given; an option's value is never a
// file, and after "--" every argument is one.
TEST(CommandLine, FilesMayStandAnywhereAmongTheOptions) {
    TTempDir dir;
    const std::string a = dir.File("a.avi");
    const std::string b = dir.File("b.avi");
    TPosixFileServices services;
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{a, "-k", "--mode", "new-compressed", b}, {a, b}},
        {{"-km", "captured", a, "-v", "--files-from=/dev/null", b}, {a, b}},
        {{"-mcaptured", a, "--files-from", "/dev/null", "--", "-k", "--", b}, {a, "-k", "--", b}},
        {{"-", "--", "-"}, {"-", "-"}},
    };
    for (const auto& [arguments, files] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        auto withVerbose = arguments;
        withVerbose.insert(withVerbose.begin(), "-v");
        const auto result = Command(withVerbose, services);
        std::string expected;
        for (const auto& file : files) {
            expected += "fourmend-cli: " + file + ": cannot open: File not found\n";
        }
        EXPECT_EQ(result.ExitCode, 3);
        EXPECT_EQ(result.Err, expected);
    }
}

// An argument echoed in an error can neither steer the terminal (here: set its title and clear
// it) nor reverse the line it is printed in.
TEST(CommandLine, ArgumentsEchoedInErrorsAreEscaped) {
    TPosixFileServices services;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-\x1b]0;OWNED\x07\x1b[2Jx.avi"},
         "fourmend-cli: The following argument was not expected: "
         "-\\x1B]0;OWNED\\x07\\x1B[2Jx.avi\n"},
        {{"--mode", "captured\xe2\x80\xae", "a.avi"},
         "fourmend-cli: --mode: captured\\u{202E} not in {captured,new-compressed}\n"},
        {{"--files-from=\x1b[31mlist"},
         "fourmend-cli: cannot open the file list \\x1B[31mlist: No such file or directory\n"},
    };
    for (const auto& [arguments, start] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto result = Command(arguments, services);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_TRUE(result.Err.starts_with(start)) << result.Err;
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    TPosixFileServices services;
    const auto help = Command({"--help"}, services);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(
        help.Out.starts_with("Usage: fourmend-cli [-m MODE] [-k] [-r] [-v] [-R] FILE...\n"));
    for (const char* part :
         {"\n  -m, --mode MODE    the code to write: captured writes DIV3 (the default),\n"
          "                     new-compressed writes div3\n",
          "\n  --files-from LIST  read more files from LIST",
          "\n  -0, --null         the names in LIST end with NUL",
          "\nExit codes:\n  0      the run ended normally",
          "\n  128+N  the run was interrupted by signal N (130: SIGINT, 143: SIGTERM, 129:\n"
          "         SIGHUP) and stopped after finishing the file at hand\n"}) {
        EXPECT_NE(help.Out.find(part), std::string::npos) << part;
    }
    // The parser's own notes and type names have no place in it.
    for (const char* part : {"TEXT", "Excludes", "Needs", "REQUIRED"}) {
        EXPECT_EQ(help.Out.find(part), std::string::npos) << part;
    }
    std::istringstream lines(help.Out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_EQ(Command({"-h"}, services).Out, help.Out);

    const auto version = Command({"--version"}, services);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out,
              std::string("fourmend-cli ") + ProgramVersion +
                  "\n"
                  "Copyright 2026 The Fourmend authors\n"
                  "License GPL-3.0-or-later: GNU GPL version 3 or later "
                  "<https://gnu.org/licenses/gpl.html>.\n"
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(CommandLine, ARunStoppedByAnErrorPrintsTheReportThenTheMessage) {
    TTempDir dir;
    WriteFile(dir.File("a.avi"), AviBytes("div3"));
    WriteFile(dir.File("b.avi"), AviBytes("div3"));
    TPosixFileServices real;
    TFaultyFileServices faulty(real, TCall::WriteAt, 2, TFileError::FromTable(ecDiskFull));

    const auto result = Command({"-v", dir.File("a.avi"), dir.File("b.avi")}, faulty);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, dir.File("a.avi") +
                              ": div3 -> DIV3\n"
                              "An unexpected error occurred while processing.Till this error "
                              "there was the following progress:\n"
                              "1 files were processed correctly.\n");
    EXPECT_EQ(result.Err, "fourmend-cli: " + dir.File("b.avi") +
                              ": stopped: Disk full\nfourmend-cli: Disk full.\n");
}

// --list follows each code with the format, and ends with a line on whether the files share it
// once two of them or more have one.
TEST(CommandLine, ListGivesEachFilesFormatAndWhetherTheyShareIt) {
    TTempDir dir;
    const std::string a = dir.File("a.avi");
    const std::string b = dir.File("b.avi");
    const std::string c = dir.File("c.avi");
    const std::string junk = dir.File("junk.avi");
    WriteFile(a, AviBytesShaped("DIV3", {}, TAudioShape{}));
    WriteFile(b, AviBytesShaped("div3", {}, TAudioShape{}));
    WriteFile(c, AviBytesShaped("div3", {.Width = 352, .Height = 288, .Rate = 30000, .Scale = 1001},
                                std::nullopt));
    WriteFile(junk, Pattern(300));
    TPosixFileServices services;
    const std::string audio = ", audio 0x0055 2 ch 44100 Hz 0 bit align 1";

    auto result = Command({"--list", a, junk, b}, services);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(
        result.Out,
        a + ": DIV3, 640x480, 25 fps, video DIV3" + audio + "\n" + junk + ": not an AVI file\n" +
            b + ": div3, 640x480, 25 fps, video DIV3" + audio +
            "\nAll files share frame size, frame rate, video compression and audio format.\n");

    result = Command({"--list", a, b, c}, services);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, a + ": DIV3, 640x480, 25 fps, video DIV3" + audio + "\n" + b +
                              ": div3, 640x480, 25 fps, video DIV3" + audio + "\n" + c +
                              ": div3, 352x288, 29.97 fps, video DIV3, no audio\n"
                              "Files that differ from " +
                              a + ": " + c + " in frame size, frame rate and audio format.\n");

    // One file has nothing to share; a header damaged past its video stream has no format.
    const std::string damaged = dir.File("damaged.avi");
    WriteFile(damaged,
              Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                                          ChunkSaying("JUNK", 0xFFFFFFFF, Pattern(40))})}));
    result = Command({"--list", c, damaged}, services);
    EXPECT_EQ(result.Out, c + ": div3, 352x288, 29.97 fps, video DIV3, no audio\n" + damaged +
                              ": div3, format not readable\n");

    // An audio stream list whose last chunk runs past it, after a whole format: no format
    // either, and no comparison with a file whose audio was read.
    const std::string damagedAudio = dir.File("damaged-audio.avi");
    WriteFile(
        damagedAudio,
        Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                                    WithChunk(AudioStreamList(), ChunkSaying("JUNK", 400, {}))})}));
    result = Command({"--list", a, damagedAudio}, services);
    EXPECT_EQ(result.Out, a + ": DIV3, 640x480, 25 fps, video DIV3" + audio + "\n" + damagedAudio +
                              ": div3, format not readable\n");
}

// After a run over files that differ, the report is followed by the warning, the reference file
// and each file that differs, with their formats; a set that agrees has only its report.
TEST(CommandLine, ARunOverFilesThatDifferNamesThemAfterTheReport) {
    TTempDir dir;
    const std::string a = dir.File("a.avi");
    const std::string b = dir.File("b.avi");
    const std::string c = dir.File("c.avi");
    WriteFile(a, AviBytes("div3"));
    WriteFile(b, AviBytes("DIV3"));
    WriteFile(c, AviBytesShaped("div3", {.Width = 320, .Height = 240}, TAudioShape{}));
    TPosixFileServices services;

    auto result = Command({a, b}, services);
    EXPECT_EQ(result.Out, "Before processing there were 1 'captured' files and 1 'new compressed' "
                          "files.\n1 files were processed correctly.\n1 files already had the "
                          "right format.\n");

    result = Command({"-m", "new-compressed", a, b, c}, services);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out,
              "Before processing there were 2 'captured' files and 1 'new compressed' files.\n"
              "2 files were processed correctly.\n1 files already had the right format.\n\n"
              "1 file differs from " +
                  a + " in frame size or audio format and may not join: see below.\n" + a +
                  ": 640x480, 25 fps, video DIV3, no audio (the reference)\n" + c +
                  ": 320x240, 25 fps, video DIV3, audio 0x0055 2 ch 44100 Hz 0 bit align 1 (frame "
                  "size and audio format)\n");
    EXPECT_EQ(result.Err, "");
}

// Files handed over come in no fixed order: --list and a run compare the others with the format
// most files share and name its first file, wherever the odd file came.
TEST(CommandLine, TheFileThatDiffersFromMostIsTheOneNamed) {
    TTempDir dir;
    const std::string e = dir.File("e.avi");
    const std::string a1 = dir.File("a1.avi");
    const std::string b1 = dir.File("b1.avi");
    WriteFile(e, AviBytesShaped("div3", {.Width = 352, .Height = 288}, std::nullopt));
    WriteFile(a1, AviBytesShaped("div3", {.Width = 176, .Height = 144}, std::nullopt));
    WriteFile(b1, AviBytesShaped("div3", {.Width = 176, .Height = 144}, std::nullopt));
    TPosixFileServices services;
    const std::string small = "176x144, 25 fps, video DIV3, no audio";
    const std::string large = "352x288, 25 fps, video DIV3, no audio";

    auto result = Command({"--list", e, a1, b1}, services);
    EXPECT_EQ(result.Out, e + ": div3, " + large + "\n" + a1 + ": div3, " + small + "\n" + b1 +
                              ": div3, " + small + "\nFiles that differ from " + a1 + ": " + e +
                              " in frame size.\n");

    result = Command({e, a1, b1}, services);
    EXPECT_EQ(result.Out, "Before processing there were 0 'captured' files and 3 'new compressed' "
                          "files.\n3 files were processed correctly.\n\n1 file differs from " +
                              a1 + " in frame size and may not join: see below.\n" + a1 + ": " +
                              small + " (the reference)\n" + e + ": " + large + " (frame size)\n");
}

// Two rates that differ but round alike print exactly, in --list and after a run; --list still
// writes a file's line at once where its rate cannot round as another's does, and a line that
// waited for the rest is written when a signal stops the listing.
TEST(CommandLine, RatesThatRoundAlikePrintExactly) {
    TTempDir dir;
    const std::string ntsc = dir.File("ntsc.avi");
    const std::string pal = dir.File("pal.avi");
    const std::string decimal = dir.File("decimal.avi");
    WriteFile(ntsc, AviBytesShaped("div3", {.Rate = 30000, .Scale = 1001}, std::nullopt));
    WriteFile(pal, AviBytesShaped("div3", {}, std::nullopt));
    WriteFile(decimal, AviBytesShaped("div3", {.Rate = 2997, .Scale = 100}, std::nullopt));
    TPosixFileServices services;
    const auto format = [](const std::string& rate) {
        return "640x480, " + rate + " fps, video DIV3, no audio";
    };

    auto result = Command({"--list", ntsc, pal, decimal}, services);
    EXPECT_EQ(result.Out, ntsc + ": div3, " + format("30000/1001") + "\n" + pal + ": div3, " +
                              format("25") + "\n" + decimal + ": div3, " + format("29.97") +
                              "\nFiles that differ from " + ntsc + ": " + pal + " in frame rate; " +
                              decimal + " in frame rate.\n");

    result = Command({ntsc, decimal}, services);
    EXPECT_TRUE(result.Out.ends_with("\n\n1 file differs from " + ntsc +
                                     " in frame rate and may not join: see below.\n" + ntsc + ": " +
                                     format("30000/1001") + " (the reference)\n" + decimal + ": " +
                                     format("29.97") + " (frame rate)\n"))
        << result.Out;

    const TCountdownInterruption interruption(1);
    result = Command({"--list", ntsc, decimal}, services, &interruption);
    EXPECT_EQ(result.ExitCode, 130);
    // The run before made the file DIV3.
    EXPECT_EQ(result.Out, ntsc + ": DIV3, " + format("29.97") + "\n");
}

// A rewritten file that did not get its date or read-only attribute back is named on standard
// error, and the run, though it ended normally, exits with 3.
TEST(CommandLine, FilesThatCouldNotGetTheirDateOrAttributeBackAreNamed) {
    struct TCase {
        const char* Name;
        TCall Call;
        std::string Complaint;
    };
    const std::vector<TCase> cases = {
        {"date not set", TCall::SetFileTimes, "could not keep its date: File access denied"},
        {"attribute not set back", TCall::SetAttributes,
         "could not be made read-only again: File access denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        const std::string path = dir.File("b.avi");
        WriteFile(path, AviBytes("div3"));
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        TPosixFileServices real;
        TFaultyFileServices faulty(real, c.Call, 1, TFileError::FromTable(ecFileAccessDenied));

        const auto result = Command({"-k", "-r", path}, faulty);
        EXPECT_EQ(result.ExitCode, 3);
        EXPECT_EQ(result.Out,
                  "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
                  "1 files were processed correctly.\n");
        EXPECT_EQ(result.Err, "fourmend-cli: " + path + ": " + c.Complaint + "\n");
        EXPECT_EQ(CodeAt(path), "DIV3");
        ::chmod(path.c_str(), 0644);
    }
}

// What a network or FUSE file system answers (a server restarted, a handle gone stale, a call it
// does not take, a file not owned) is named with the file in the system's words. A failed date
// or attribute restore, a file that could not be opened and a read-only attribute that would not
// clear leave the run going on to the next file; a failed query, read, write or close of the
// open file stops it, as it may have left the file other than the run knows.
TEST(CommandLine, NetworkFileSystemErrorsNameTheFileAndStopOnlyWhereTheRunMust) {
    struct TCase {
        TCall Call;
        int Occurrence;
        int Errno;
        std::string Complaint;
        bool Stops;
        std::string CodeOfA = "div3";
    };
    const std::vector<TCase> cases = {
        {TCall::GetAttributes, 1, ESTALE, "cannot open: I/O error 116 (Stale file handle)", false},
        {TCall::Open, 1, ETIMEDOUT, "cannot open: I/O error 110 (Connection timed out)", false},
        {TCall::ClearReadOnly, 1, EOPNOTSUPP,
         "read-only, skipped (cannot clear read-only: I/O error 95 (Operation not supported))",
         false},
        {TCall::GetInfo, 2, ESTALE, "stopped: I/O error 116 (Stale file handle)", true},
        {TCall::ReadAt, 1, EIO, "stopped: I/O error 5 (Input/output error)", true},
        {TCall::WriteAt, 1, ETIMEDOUT, "stopped: I/O error 110 (Connection timed out)", true},
        {TCall::SetFileTimes, 1, EPERM, "could not keep its date: File access denied", false,
         "DIV3"},
        {TCall::SetFileTimes, 1, ENOTSUP,
         "could not keep its date: I/O error 95 (Operation not supported)", false, "DIV3"},
        // The date read back through the file.
        {TCall::GetInfo, 3, ESTALE, "could not keep its date: I/O error 116 (Stale file handle)",
         false, "DIV3"},
        {TCall::SetAttributes, 1, EACCES, "could not be made read-only again: File access denied",
         false, "DIV3"},
        // The server refused the write only when the file was closed.
        {TCall::Close, 1, EIO, "div3 -> DIV3, then stopped: I/O error 5 (Input/output error)", true,
         "DIV3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CallName(c.Call)) + " " + std::to_string(c.Occurrence) + ": " +
                     c.Complaint);
        TTempDir dir;
        const std::string a = dir.File("a.avi");
        const std::string b = dir.File("b.avi");
        for (const auto& path : {a, b}) {
            WriteFile(path, AviBytes("div3"));
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        }
        TPosixFileServices real;
        TFaultyFileServices faulty(real, c.Call, c.Occurrence, FileErrorFromErrno(c.Errno));

        // The system's words, as fourmend-cli's main adds them.
        const auto result = RunCommandInProcess({"-k", "-r", a, b}, faulty,
                                                TConsole{.ErrorWording = FileErrorInSystemWords});
        std::string err = "fourmend-cli: " + a + ": " + c.Complaint + "\n";
        if (c.Stops) {
            const std::string words = c.Complaint.substr(c.Complaint.find("I/O error"));
            err += "fourmend-cli: " + WithFullStop(words) + "\n";
        }
        EXPECT_EQ(result.Err, err);
        EXPECT_EQ(result.ExitCode, c.Stops ? 1 : 3);
        EXPECT_EQ(CodeAt(a), c.CodeOfA);
        EXPECT_EQ(CodeAt(b), c.Stops ? "div3" : "DIV3");
        EXPECT_EQ(ModeOf(a), c.Call == TCall::SetAttributes ? 0644u : 0444u);
        EXPECT_EQ(ModeOf(b), 0444u);
    }
}

// A share that kept a file's date in coarser steps than it was given has kept the date: -v says
// in what steps, and the run ends as one that kept every date. A share that answered success and
// kept nothing has not: the file is named, and the run exits with 3.
TEST(CommandLine, ADateTheShareRoundedIsNotedAndOneItDidNotKeepIsNamed) {
    using enum TMemoryFileServices::TDateKeeping;
    struct TCase {
        TMemoryFileServices::TDateKeeping Keeping;
        int ExitCode;
        std::string Out;
        std::string Err;
    };
    const std::string report =
        "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
        "1 files were processed correctly.\n";
    const std::vector<TCase> cases = {
        {dkTwoSecondSteps, 0, "a.avi: div3 -> DIV3, date kept in steps of 2 seconds\n" + report,
         ""},
        {dkIgnored, 3, "a.avi: div3 -> DIV3\n" + report,
         "fourmend-cli: a.avi: could not keep its date: the file system reported success but "
         "kept another date\n"},
    };
    for (const auto& c : cases) {
        TMemoryFileServices files;
        files.DateKeeping = c.Keeping;
        files.AddFile("a.avi", AviBytes("div3"), TMemoryFileServices::ArchiveBit,
                      {.Seconds = 1'300'000'001, .Nanoseconds = 500'000'000});

        const auto result = Command({"-k", "-v", "a.avi"}, files);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_EQ(result.Out, c.Out);
        EXPECT_EQ(result.Err, c.Err);
    }
}

// A date that could not be noted before the run (the name reached no file then, or the date
// could not be read) is the one the file had when the run opened it: kept, and nothing said.
TEST(CommandLine, ADateThatCouldNotBeNotedIsTheOneTheFileWasOpenedWith) {
    TTempDir dir;
    const std::string path = dir.File("b.avi");
    WriteFile(path, AviBytes("div3"));
    SetModificationTime(path, 1'600'000'000, 5);
    TPosixFileServices real;
    TFaultyFileServices faulty(real, TCall::GetLastWriteTime, 1,
                               TFileError::FromTable(ecFileNotFound));

    const auto result = Command({"-k", path}, faulty);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(CodeAt(path), "DIV3");
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(StatOf(path).st_mtim.tv_nsec, 5);
}

TEST(CommandLine, OutputThatCannotBeWrittenIsAnError) {
    TTempDir dir;
    const std::string path = dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    TPosixFileServices services;
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"-v", path}, {path}, {"--list", path}, {"--help"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        std::vector<const char*> argv = {"fourmend-cli"};
        for (const auto& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        TFullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, services),
                  1);
        EXPECT_EQ(err.str(), "fourmend-cli: could not write to standard output\n");
    }
    EXPECT_EQ(CodeAt(path), "DIV3");
}

// Stops every run before its first file, as a signal that came while the dates were noted does.
class TStoppedAtOnce final : public TInterruption {
public:
    std::optional<int> Requested() const override { return 2; }
};

TEST(CommandLine, AnInterruptedRunPrintsTheReportThenSaysSo) {
    TTempDir dir;
    WriteFile(dir.File("a.avi"), AviBytes("div3"));
    TPosixFileServices services;
    const TStoppedAtOnce interruption;

    const auto result = Command({"-v", dir.File("a.avi")}, services, &interruption);
    EXPECT_EQ(result.ExitCode, 130);
    EXPECT_EQ(result.Out, "An unexpected error occurred while processing.Till this error there "
                          "was the following progress:\n0 files were processed correctly.\n");
    EXPECT_EQ(result.Err, "fourmend-cli: Interrupted by signal 2.\n");
    EXPECT_EQ(CodeAt(dir.File("a.avi")), "div3");
}

TEST(CommandLine, AnInterruptedListingStopsAsARunDoes) {
    TTempDir dir;
    WriteFile(dir.File("a.avi"), AviBytes("div3"));
    TPosixFileServices services;
    const TStoppedAtOnce interruption;

    const auto result = Command({"--list", dir.File("a.avi")}, services, &interruption);
    EXPECT_EQ(result.ExitCode, 130);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "fourmend-cli: Interrupted by signal 2.\n");
}

// A terminal that closes sends SIGHUP and takes no more output: the signal, not the failed
// output, decides the exit code.
TEST(CommandLine, ASignalOutranksTheOutputItMadeFail) {
    TTempDir dir;
    const std::string path = dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    TPosixFileServices services;
    const TStoppedAtOnce interruption;
    const char* argv[] = {"fourmend-cli", "-v", path.c_str()};
    TFullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(3, argv, out, err, services, TConsole{.Interruption = &interruption}),
              130);
    EXPECT_EQ(err.str(), "fourmend-cli: Interrupted by signal 2.\n"
                         "fourmend-cli: could not write to standard output\n");
    EXPECT_EQ(CodeAt(path), "div3");
}

// A join that lasts shows on a terminal how many megabytes it wrote and which piece it copies,
// and wipes the line before its report.
TEST(CommandLine, AJoinShowsItsProgressOnATerminal) {
    TMemoryFileServices files;
    files.AddFolder("rec");
    for (const std::string name : {"rec/a.avi", "rec/b.avi"}) {
        files.AddFile(name, AviPieceBytes({.Chunks = FrameChunks(25, 3000, 5)}));
    }
    TSlowedFileServices slowed(files);
    // Slow enough that the join lasts past the line's first second.
    slowed.Pause = std::chrono::milliseconds(120);
    const auto result = RunCommandInProcess({"--join", "rec/joined.avi", "rec/a.avi", "rec/b.avi"},
                                            slowed, TConsole{.ErrTerminalColumns = 60});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_TRUE(result.Out.starts_with("rec/joined.avi: ")) << result.Out;
    EXPECT_NE(result.Err.find("\rJoining... 0 of 1 MB, piece "), std::string::npos) << result.Err;
    EXPECT_TRUE(result.Err.ends_with("\r")) << result.Err;
}

TEST(OutcomeText, DescribesEveryOutcome) {
    using enum TFileOutcomeKind;
    const std::vector<std::pair<TFileOutcome, std::string>> cases = {
        {{.Path = "a.avi", .Kind = foAlreadyRight, .CodeFound = CapturedCode},
         "a.avi: DIV3, already right"},
        {{.Path = "c.avi", .Kind = foNotValid, .CodeFound = THandlerCode{0, 0, 1, 0xff}},
         "c.avi: 0x000001FF, not a DIV3/div3 file"},
        {{.Path = "s.avi", .Kind = foNoCode, .Header = THeaderVerdict::hvTooShort, .Size = 40},
         "s.avi: too short to hold a code (40 bytes), not a DIV3/div3 file"},
        {{.Path = "t.txt", .Kind = foNoCode, .Header = THeaderVerdict::hvNotAvi, .Size = 512},
         "t.txt: not an AVI file"},
        {{.Path = "h.avi", .Kind = foNoCode, .Header = THeaderVerdict::hvDamaged, .Size = 512},
         "h.avi: damaged AVI header"},
        {{.Path = "w.avi",
          .Kind = foNoCode,
          .Header = THeaderVerdict::hvNoVideoStream,
          .Size = 512},
         "w.avi: AVI file without a video stream"},
        // The code's offset is said where it is not the usual one.
        {{.Path = "u.avi",
          .Kind = foRewritten,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .CodeOffset = HandlerCodeOffset},
         "u.avi: div3 -> DIV3"},
        {{.Path = "o.avi",
          .Kind = foRewritten,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .CodeOffset = 2164},
         "o.avi: div3 -> DIV3 (at offset 2164)"},
        {{.Path = "o.avi", .Kind = foAlreadyRight, .CodeFound = CapturedCode, .CodeOffset = 214},
         "o.avi: DIV3, already right (at offset 214)"},
        {{.Path = "o.avi",
          .Kind = foNotValid,
          .CodeFound = THandlerCode{'X', 'V', 'I', 'D'},
          .CodeOffset = 214},
         "o.avi: XVID, not a DIV3/div3 file (at offset 214)"},
        {{.Path = "o.avi",
          .Kind = foStopped,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .CodeOffset = 214,
          .Error = TFileError::Unlisted(5)},
         "o.avi: div3 -> DIV3 (at offset 214), then stopped: I/O error 5"},
        {{.Path = "e.avi", .Kind = foNotOpened, .Error = TFileError::FromTable(5)},
         "e.avi: cannot open: File access denied"},
        {{.Path = "pipe", .Kind = foNotRegularFile}, "pipe: not a regular file, skipped"},
        {{.Path = "d.avi", .Kind = foReadOnlySkipped}, "d.avi: read-only, skipped"},
        {{.Path = "f.avi", .Kind = foReadOnlySkipped, .Error = TFileError::FromTable(5)},
         "f.avi: read-only, skipped (cannot clear read-only: File access denied)"},
        {{.Path = "bad\x1b[2Jname\n.avi", .Kind = foNotRegularFile},
         "bad\\x1B[2Jname\\x0A.avi: not a regular file, skipped"},
        {{.Path = "./a.avi", .Kind = foDuplicate, .SameFileAs = "a\n.avi"},
         "./a.avi: same file as a\\x0A.avi, skipped"},
        {{.Path = "b.avi",
          .Kind = foStopped,
          .CodeFound = NewCompressedCode,
          .Error = TFileError::FromTable(ecDiskFull)},
         "b.avi: stopped: Disk full"},
        {{.Path = "a.avi",
          .Kind = foStopped,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .Error = TFileError::Unlisted(5)},
         "a.avi: div3 -> DIV3, then stopped: I/O error 5"},
        // A date the file system kept in coarser steps than it was given.
        {{.Path = "r.avi",
          .Kind = foRewritten,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .CodeOffset = 2164,
          .DateRounding = TDateStep::dsSecond},
         "r.avi: div3 -> DIV3 (at offset 2164), date kept in whole seconds"},
        {{.Path = "r.avi",
          .Kind = foStopped,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .Error = TFileError::FromTable(ecDiskFull),
          .DateRounding = TDateStep::dsTwoSeconds},
         "r.avi: div3 -> DIV3, date kept in steps of 2 seconds, then stopped: Disk full"},
    };
    for (const auto& [outcome, text] : cases) {
        EXPECT_EQ(DescribeOutcome(outcome), text);
    }
}

TEST(OutcomeText, NamesWhatCouldNotBeGivenBack) {
    const TFileOutcome outcome{.Path = "b\x9b.avi",
                               .Kind = TFileOutcomeKind::foRewritten,
                               .DateError = TFileError::FromTable(ecFileAccessDenied),
                               .AttributeError = TFileError::Unlisted(30)};
    EXPECT_EQ(
        DescribeRestoreFailures(outcome),
        (std::vector<std::string>{"b\\x9B.avi: could not keep its date: File access denied",
                                  "b\\x9B.avi: could not be made read-only again: I/O error 30"}));
    EXPECT_TRUE(DescribeRestoreFailures({.Path = "a.avi"}).empty());
    EXPECT_EQ(DescribeRestoreFailures({.Path = "a.avi", .DateError = DateNotKeptError()},
                                      FileErrorInSystemWords),
              std::vector<std::string>{"a.avi: could not keep its date: the file system reported "
                                       "success but kept another date"});
}

// The command line's lines give a bare error number with the system's words (strerror here).
TEST(OutcomeText, TheSystemsWordsFollowABareErrorNumber) {
    const TFileOutcome outcome{.Path = "a.avi",
                               .Kind = TFileOutcomeKind::foNotOpened,
                               .Error = TFileError::Unlisted(EISDIR),
                               .AttributeError = TFileError::Unlisted(EROFS)};
    EXPECT_EQ(DescribeOutcome(outcome, FileErrorInSystemWords),
              "a.avi: cannot open: I/O error 21 (Is a directory)");
    EXPECT_EQ(
        DescribeRestoreFailures(outcome, FileErrorInSystemWords),
        std::vector<std::string>{
            "a.avi: could not be made read-only again: I/O error 30 (Read-only file system)"});
    EXPECT_EQ(DescribeReading("b.avi",
                              {.Kind = TCodeReadingKind::crNotOpened,
                               .Error = TFileError::FromTable(ecFileNotFound)},
                              FileErrorInSystemWords),
              "b.avi: cannot open: File not found");
}

} // namespace
} // namespace fourmend
