// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowCommands.h"

#include "AviBytes.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using enum TFileOutcomeKind;

TFileOutcome Rewritten(std::string_view path) {
    return {.Path = path,
            .Kind = foRewritten,
            .CodeFound = NewCompressedCode,
            .CodeWritten = CapturedCode};
}

TFileOutcome Skipped(std::string_view path) {
    return {.Path = path, .Kind = foReadOnlySkipped};
}

TFileOutcome Repeat(std::string_view path, std::string_view first) {
    return {.Path = path, .Kind = foDuplicate, .SameFileAs = first};
}

struct TDetailsCase {
    const char* What;
    std::vector<TFileOutcome> Outcomes;
    std::string Details;
};

// A path of 260 characters.
const std::string LongPath = "/rec/" + std::string(227, 'x') + "/season 2/recording r001.avi";

TEST(DetailsText, NamesEachFileSoThatItCanBeFound) {
    const std::vector<TDetailsCase> cases = {
        {"one folder: names alone, in the order dealt with",
         {Rewritten("/rec/b.avi"), Skipped("/rec/a.avi")},
         "b.avi: div3 -> DIV3\r\na.avi: read-only, skipped"},
        {"a repeated name refers to the earlier one as it is shown",
         {Rewritten("/rec/b.avi"), Repeat("/rec/link.avi", "/rec/b.avi")},
         "b.avi: div3 -> DIV3\r\nlink.avi: same file as b.avi, skipped"},
        {"two folders: full paths, as two files may share a name",
         {Rewritten("/rec/sunday/part 1.avi"), Rewritten("/rec/monday/part 1.avi")},
         "/rec/sunday/part 1.avi: div3 -> DIV3\r\n/rec/monday/part 1.avi: div3 -> DIV3"},
        {"a folder inside the other's is another folder",
         {Rewritten("/rec/a.avi"), Skipped("/rec/old/a.avi")},
         "/rec/a.avi: div3 -> DIV3\r\n/rec/old/a.avi: read-only, skipped"},
#ifdef _WIN32
        {"a backslash separates folders on Windows",
         {Rewritten("C:\\rec\\b.avi"), Skipped("C:\\rec\\c.avi")},
         "b.avi: div3 -> DIV3\r\nc.avi: read-only, skipped"},
#else
        {"a backslash is part of a POSIX name, escaped as the command line prints it",
         {Rewritten("/rec/a\\b.avi"), Skipped("/rec/c.avi")},
         "a\\\\b.avi: div3 -> DIV3\r\nc.avi: read-only, skipped"},
#endif
        {"a line break in a name cannot start a line of its own",
         {Rewritten("/rec/x\ny.avi")},
         "x\\x0Ay.avi: div3 -> DIV3"},
        {"no file dealt with", {}, ""},
        // Windows' longest path: the outcome must show without scrolling.
        {"a long path loses its middle, keeping its start and the file's name",
         {Rewritten(LongPath.c_str()), Skipped("/rec/a.avi")},
         "/rec/" + std::string(10, 'x') +
             "...xx/season 2/recording r001.avi: div3 -> DIV3\r\n"
             "/rec/a.avi: read-only, skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DetailsText(TRunResult{.Outcomes = c.Outcomes}), c.Details);
    }
    ASSERT_EQ(LongPath.size(), 260u);
}

// A copy of the details names every file whole, line for line as the details show them: the
// name of a file, of the earlier name of a repeat, and of what the search skipped.
TEST(DetailsText, ACopyNamesEveryFileWhole) {
    const std::string otherPath = "/rec/" + std::string(100, 'y') + "/link.avi";
    TRunResult result{
        .Outcomes = {Rewritten(LongPath), Repeat(otherPath, LongPath), Skipped("/rec/a.avi")}};
    result.WalkProblems = {{.Kind = TWalkProblemKind::wpLinkSkipped,
                            .Path = "/rec/" + std::string(100, 'z') + "/loop",
                            .FilesBefore = 2}};
    const TDetailsTexts details = DetailsTexts(result);
    EXPECT_EQ(details.Whole, LongPath + ": div3 -> DIV3\r\n" + otherPath + ": same file as " +
                                 LongPath + ", skipped\r\n" + result.WalkProblems[0].Path +
                                 ": link, not followed, skipped\r\n/rec/a.avi: read-only, skipped");
    EXPECT_EQ(details.Shown, DetailsText(result));
    EXPECT_EQ(details.Shown,
              "/rec/" + std::string(10, 'x') +
                  "...xx/season 2/recording r001.avi: div3 -> DIV3\r\n"
                  "/rec/" +
                  std::string(10, 'y') + "..." + std::string(21, 'y') +
                  "/link.avi: same file as /rec/" + std::string(10, 'x') +
                  "...xx/season 2/recording r001.avi, skipped\r\n/rec/" + std::string(10, 'z') +
                  "..." + std::string(25, 'z') +
                  "/loop: link, not followed, skipped\r\n/rec/a.avi: read-only, skipped");
}

// The details read as fourmend-cli -v does: a bare error number with the system's own words.
TEST(WindowCommands, DetailsGiveTheSystemsWordsForABareErrorNumber) {
    using namespace fourmend::testing;
    TMemoryFileServices files;
    files.AddFile("/rec/a.avi", AviBytes("div3"));
    files.AddFile("/rec/b.avi", AviBytes("div3"));
    TFaultyFileServices faulty(files, TCall::Open, 2, TFileError::Unlisted(5));
    TWindowCommands commands(faulty, English);
    commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi", "/rec/gone.avi"});
    const TRunResult result = commands.Run({});
    EXPECT_EQ(result.Details, "a.avi: div3 -> DIV3\r\nb.avi: cannot open: I/O error 5 (" +
                                  SystemErrorWords(5) +
                                  ")\r\ngone.avi: cannot open: File not found");
}

// A set that agrees gets the report it always had; one that differs in any of frame size, frame
// rate, video compression and audio format gets a paragraph after it, and details that give each
// file's format.
TEST(WindowCommands, FilesThatMayNotJoinAreToldAfterTheReport) {
    using namespace fourmend::testing;
    const TVideoShape video;
    const std::optional<TAudioShape> noAudio;
    const TAudioShape audio;
    const std::string report = "Before processing there were 0 'captured' files and 2 'new "
                               "compressed' files.\r\n2 files were processed correctly.\r\n";
    struct TSetCase {
        const char* What;
        TBytes Second;
        std::string Differs; // empty: the set agrees
    };
    const std::vector<TSetCase> cases = {
        {"the same format", AviBytesShaped("div3", video, noAudio), ""},
        {"the same, but the bitmap header's code in the other case",
         AviBytesShaped("div3", TVideoShape{.Compression = "div3"}, noAudio), ""},
        {"the same frame rate as another fraction",
         AviBytesShaped("div3", TVideoShape{.Rate = 50, .Scale = 2}, noAudio), ""},
        {"frame size", AviBytesShaped("div3", TVideoShape{.Width = 320, .Height = 240}, noAudio),
         "frame size"},
        {"frame rate", AviBytesShaped("div3", TVideoShape{.Rate = 30}, noAudio), "frame rate"},
        {"video compression", AviBytesShaped("div3", TVideoShape{.Compression = "MP43"}, noAudio),
         "video compression"},
        {"audio where the first has none", AviBytesShaped("div3", video, audio), "audio format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TMemoryFileServices files;
        files.AddFile("/rec/a.avi", AviBytesShaped("div3", video, noAudio));
        files.AddFile("/rec/b.avi", c.Second);
        TWindowCommands commands(files, English);
        commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi"});
        const TRunResult result = commands.Run({});
        if (c.Differs.empty()) {
            EXPECT_EQ(result.Report, report);
            EXPECT_EQ(result.Details, "a.avi: div3 -> DIV3\r\nb.avi: div3 -> DIV3");
        } else {
            EXPECT_EQ(result.Report, report + "\r\n1 file differs from a.avi in " + c.Differs +
                                         " and may not join: see Show Details...\r\n");
            EXPECT_TRUE(result.Details.starts_with(
                "a.avi: div3 -> DIV3; 640x480, 25 fps, video DIV3, no audio\r\nb.avi: div3 -> "
                "DIV3; "))
                << result.Details;
            EXPECT_TRUE(result.Details.ends_with("; differs in " + c.Differs)) << result.Details;
        }
    }

    // The separators between a line's parts are the language's, as French has " ; ".
    class TBracketedTexts final : public TTextCatalogue {
    public:
        std::string Text(const char* english) const override {
            return "[" + std::string(english) + "]";
        }
        std::string Plural(const char* english, const char*, std::uint64_t) const override {
            return Text(english);
        }
    } bracketed;
    TMemoryFileServices files;
    files.AddFile("/rec/a.avi", AviBytesShaped("div3", video, noAudio));
    files.AddFile("/rec/b.avi", AviBytesShaped("div3", video, audio));
    TWindowCommands commands(files, bracketed);
    commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi"});
    const std::string details = commands.Run({}).Details;
    EXPECT_NE(details.find("b.avi[: ]div3 -> DIV3[; ]["), std::string::npos) << details;
    EXPECT_TRUE(details.ends_with("[; ][differs in [audio format]]")) << details;
}

// Files whose header was not read (not AVI, read-only and left alone) are not compared; the
// paragraph follows the report's last line, which has no line end of its own, and the lines on
// what could not be given back.
TEST(WindowCommands, OnlyFilesWhoseHeaderWasReadAreCompared) {
    using namespace fourmend::testing;
    TMemoryFileServices files;
    files.AddFile("/rec/x.bin", Pattern(400));
    files.AddFile("/rec/a.avi", AviBytes("div3"));
    files.AddFile("/rec/ro.avi", AviBytes("div3"), TMemoryFileServices::ReadOnlyBit);
    files.AddFile("/rec/b.avi", AviBytesShaped("DIV3", TVideoShape{.Rate = 30}, TAudioShape{}));
    files.AddFile("/rec/c.avi", AviBytesShaped("div3", TVideoShape{.Width = 320}, std::nullopt));
    TWindowCommands commands(files, English);
    commands.ConfirmSelection(
        {"/rec/x.bin", "/rec/a.avi", "/rec/ro.avi", "/rec/b.avi", "/rec/c.avi"});
    const TRunResult result = commands.Run({});
    EXPECT_EQ(result.Report,
              "Before processing there were 1 'captured' files and 2 'new compressed' files.\r\n"
              "2 files were processed correctly.\r\n1 files already had the right format.\r\n"
              "1 files were no valid div3-files.\r\n1 files were of read-only and have not been "
              "processed.\r\n\r\n2 files differ from a.avi in frame size, frame rate or "
              "audio format and may not join: see Show Details...\r\n");
    EXPECT_EQ(result.Details,
              "x.bin: not an AVI file\r\n"
              "a.avi: div3 -> DIV3; 640x480, 25 fps, video DIV3, no audio\r\n"
              "ro.avi: read-only, skipped\r\n"
              "b.avi: DIV3, already right; 640x480, 30 fps, video DIV3, audio 0x0055 2 ch 44100 "
              "Hz 0 bit align 1; differs in frame rate and audio format\r\n"
              "c.avi: div3 -> DIV3; 320x480, 25 fps, video DIV3, no audio; differs in frame size");
}

// A file of another code than the two is counted among the files that are no valid div3-files
// and is not compared: the report of a set whose DIV3 and div3 files agree is the report alone,
// byte for byte, and the details give no formats.
TEST(WindowCommands, AFileOfAnotherCodeIsNotComparedForJoining) {
    using namespace fourmend::testing;
    TMemoryFileServices files;
    files.AddFile("/rec/a.avi", AviBytes("DIV3"));
    files.AddFile("/rec/b.avi", AviBytes("div3"));
    files.AddFile("/rec/c.avi", AviBytesShaped("XVID", TVideoShape{.Compression = "XVID"}, {}));
    TWindowCommands commands(files, English);
    commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi", "/rec/c.avi"});
    const TRunResult result = commands.Run({.KeepFileDate = true});
    EXPECT_EQ(result.Report,
              "Before processing there were 1 'captured' files and 1 'new compressed' files.\r\n"
              "1 files were processed correctly.\r\n1 files already had the right format.\r\n"
              "1 files were no valid div3-files.\r\n");
    EXPECT_EQ(result.Details, "a.avi: DIV3, already right\r\nb.avi: div3 -> DIV3\r\n"
                              "c.avi: XVID, not a DIV3/div3 file");
}

// A date a share kept in coarser steps is kept: the report reads as it always has, and the file's
// line in the details says in what steps. One the share answered success for and did not keep
// is counted in the report among the dates not kept.
TEST(WindowCommands, ADateAShareRoundedIsToldInTheDetailsAndOneItDroppedInTheReport) {
    using namespace fourmend::testing;
    using enum TMemoryFileServices::TDateKeeping;
    const std::string report =
        "Before processing there were 0 'captured' files and 1 'new compressed' files.\r\n"
        "1 files were processed correctly.\r\n";
    struct TCase {
        TMemoryFileServices::TDateKeeping Keeping;
        std::string Report;
        std::string Details;
    };
    const std::vector<TCase> cases = {
        {dkTwoSecondSteps, report, "a.avi: div3 -> DIV3, date kept in steps of 2 seconds"},
        {dkIgnored, report + "1 files could not keep their date.\r\n", "a.avi: div3 -> DIV3"},
    };
    for (const auto& c : cases) {
        TMemoryFileServices files;
        files.DateKeeping = c.Keeping;
        files.AddFile("/rec/a.avi", AviBytes("div3"), TMemoryFileServices::ArchiveBit,
                      {.Seconds = 1'300'000'001, .Nanoseconds = 500'000'000});
        TWindowCommands commands(files, English);
        commands.ConfirmSelection({"/rec/a.avi"});
        const TRunResult result = commands.Run({.KeepFileDate = true});
        EXPECT_EQ(result.Report, c.Report);
        EXPECT_EQ(result.Details, c.Details);
    }
}

// Files handed over arrive in no fixed order: the odd one is the one whose format most files do
// not share, whichever came first, and the paragraph names the file the others are compared
// with as the details name it; of formats shared by as many files, the first file's.
TEST(WindowCommands, TheFileThatDiffersFromMostIsTheOneNamed) {
    using namespace fourmend::testing;
    const std::string report = "Before processing there were 0 'captured' files and 3 'new "
                               "compressed' files.\r\n3 files were processed correctly.\r\n";
    const TBytes large = AviBytesShaped("div3", TVideoShape{.Width = 352, .Height = 288}, {});
    const TBytes small = AviBytesShaped("div3", TVideoShape{.Width = 176, .Height = 144}, {});
    struct TOrderCase {
        const char* What;
        std::vector<std::string> Paths;
        std::string Odd;
        std::string Report;
        std::string Details;
    };
    const std::vector<TOrderCase> cases = {
        {"the odd file first",
         {"/rec/e.avi", "/rec/a1.avi", "/rec/b1.avi"},
         "/rec/e.avi",
         report + "\r\n1 file differs from a1.avi in frame size and may not join: see Show "
                  "Details...\r\n",
         "e.avi: div3 -> DIV3; 352x288, 25 fps, video DIV3, no audio; differs in frame size\r\n"
         "a1.avi: div3 -> DIV3; 176x144, 25 fps, video DIV3, no audio\r\n"
         "b1.avi: div3 -> DIV3; 176x144, 25 fps, video DIV3, no audio"},
        {"the odd file between, from two folders: full paths",
         {"/rec/a1.avi", "/old/e.avi", "/rec/b1.avi"},
         "/old/e.avi",
         report + "\r\n1 file differs from /rec/a1.avi in frame size and may not join: see Show "
                  "Details...\r\n",
         "/rec/a1.avi: div3 -> DIV3; 176x144, 25 fps, video DIV3, no audio\r\n"
         "/old/e.avi: div3 -> DIV3; 352x288, 25 fps, video DIV3, no audio; differs in frame "
         "size\r\n"
         "/rec/b1.avi: div3 -> DIV3; 176x144, 25 fps, video DIV3, no audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TMemoryFileServices files;
        files.AddFile("/rec/a1.avi", small);
        files.AddFile("/rec/b1.avi", small);
        files.AddFile(c.Odd, large);
        TWindowCommands commands(files, English);
        commands.ConfirmSelection(c.Paths);
        const TRunResult result = commands.Run({});
        EXPECT_EQ(result.Report, c.Report);
        EXPECT_EQ(result.Details, c.Details);
    }
}

// A rate prints without a dangling point, and two rates that differ but would print alike are
// given exactly in the details.
TEST(WindowCommands, DetailsTellApartRatesThatRoundAlike) {
    using namespace fourmend::testing;
    struct TRatesCase {
        TVideoShape First;
        TVideoShape Second;
        const char* FirstRate;
        const char* SecondRate;
    };
    const std::vector<TRatesCase> cases = {
        {{.Rate = 30000, .Scale = 1001}, {.Rate = 2997, .Scale = 100}, "30000/1001", "29.97"},
        {{.Rate = 1000000, .Scale = 33333}, {.Rate = 30}, "1000000/33333", "30"},
        {{.Rate = 1000000, .Scale = 33333}, {.Rate = 25}, "30", "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FirstRate);
        TMemoryFileServices files;
        files.AddFile("/rec/a.avi", AviBytesShaped("div3", c.First, {}));
        files.AddFile("/rec/b.avi", AviBytesShaped("div3", c.Second, {}));
        TWindowCommands commands(files, English);
        commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi"});
        const TRunResult result = commands.Run({});
        EXPECT_TRUE(result.Report.ends_with("\r\n1 file differs from a.avi in frame rate and may "
                                            "not join: see Show Details...\r\n"))
            << result.Report;
        EXPECT_EQ(result.Details, "a.avi: div3 -> DIV3; 640x480, " + std::string(c.FirstRate) +
                                      " fps, video DIV3, no audio\r\nb.avi: div3 -> DIV3; "
                                      "640x480, " +
                                      c.SecondRate +
                                      " fps, video DIV3, no audio; differs in frame rate");
    }
}

} // namespace
} // namespace fourmend
