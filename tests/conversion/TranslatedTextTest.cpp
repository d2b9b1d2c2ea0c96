// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JoinCheck.h"
#include "JoinRun.h"
#include "MediaFormat.h"
#include "OutcomeText.h"
#include "Report.h"
#include "TextCatalogue.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// Numbers in placeholders count from 1: "%2$s: %1$s" with x and y gives "y: x". "%0$s" therefore
// names no value, and "%3$s" with a single value points past the end; both come back character for
// character instead of failing.
TEST(FormatText, FillsPlaceholdersInOrderOrByNumber) {
    struct TCase {
        const char* Pattern;
        std::vector<std::string> Values;
        const char* Expected;
    };
    const std::vector<TCase> cases = {
        {"%s files in %s", {"3", "a"}, "3 files in a"},
        {"%2$s: %1$s", {"x", "y"}, "y: x"},
        {"%1$s and %1$s", {"a"}, "a and a"},
        {"100%% of %s", {"2"}, "100% of 2"},
        // What is no placeholder, or has no value, stays as it is written.
        {"%s and %s", {"one"}, "one and %s"},
        {"%3$s", {"a"}, "%3$s"},
        {"%d, %0$s, 50%", {"a"}, "%d, %0$s, 50%"},
        // A value is put in as it is, placeholders in it included.
        {"%s", {"%s%%"}, "%s%%"},
    };
    for (const auto& entry : cases) {
        // The values are spelled out in braces, so their number is fixed in each call and the two
        // sizes need a branch each. A case must carry one or two values, as any size but one goes
        // to the second call, which reads Values[1].
        const std::string formatted =
            entry.Values.size() == 1
                ? FormatText(entry.Pattern, {entry.Values[0]})
                : FormatText(entry.Pattern, {entry.Values[0], entry.Values[1]});
        EXPECT_EQ(formatted, entry.Expected) << entry.Pattern;
    }
}

// Every text in square brackets, the count of a plural after a '#': shows which parts of a line
// come from the catalogue and which are the file's own.
class TMarkingTexts final : public TTextCatalogue {
public:
    // Brackets nest where one marked text is put into another as a value, so "[cannot open: [I/O
    // error 13] ...]" shows two lookups.
    std::string Text(const char* english) const override {
        return "[" + std::string(english) + "]";
    }
    // The singular is ignored and the plural comes back for every count, which is why the expected
    // lines say "1 files". The number after the '#' is the count handed over to choose the form,
    // separate from the number filled into the text.
    std::string Plural(const char*, const char* englishPlural, std::uint64_t count) const override {
        return "[" + std::string(englishPlural) + "#" + std::to_string(count) + "]";
    }
};

TEST(TranslatedText, TheCoresLinesTakeEveryWordFromTheCatalogue) {
    const TMarkingTexts texts;
    // Both codes and an error are set, so the line must tell of the change of code first and of
    // the stop after it.
    const TFileOutcome stopped{.Path = "a.avi",
                               .Kind = TFileOutcomeKind::foStopped,
                               .CodeFound = NewCompressedCode,
                               .CodeWritten = CapturedCode,
                               .CodeOffset = 4340,
                               .Error = TFileError::FromTable(ecDiskFull)};
    EXPECT_EQ(DescribeOutcome(stopped, {}, texts),
              "a.avi[: ][div3 -> DIV3[ (at offset 4340)], then [stopped: [Disk full]]]");
    // The size shows up twice in the expected line: as the value in "(12 bytes)" and as the
    // plural's count in "#12".
    const TFileOutcome tooShort{.Path = "b.avi",
                                .Kind = TFileOutcomeKind::foNoCode,
                                .Header = THeaderVerdict::hvTooShort,
                                .Size = 12};
    EXPECT_EQ(DescribeOutcome(tooShort, {}, texts),
              "b.avi[: ][too short to hold a code (12 bytes)#12][, not a DIV3/div3 file]");

    // The system's words after a bare error number stay as the system gave them.
    const auto systemWords = [](const TFileError& error) {
        return WithSystemWords(error, "Permission non accordée");
    };
    const TFileOutcome notOpened{
        .Path = "c.avi", .Kind = TFileOutcomeKind::foNotOpened, .Error = TFileError::Unlisted(13)};
    EXPECT_EQ(DescribeOutcome(notOpened, systemWords, texts),
              "c.avi[: ][cannot open: [I/O error 13] (Permission non accordée)]");
    EXPECT_EQ(WordedError(*notOpened.Error, systemWords, texts),
              "[I/O error 13] (Permission non accordée)");
    // The same systemWords go in as for error 13, yet nothing is added in parentheses: an error
    // from the table reads as its own text alone.
    EXPECT_EQ(WordedError(TFileError::FromTable(ecFileNotFound), systemWords, texts),
              "[File not found]");
    // A message of the system's own, which no table names, is left as it is.
    EXPECT_EQ(WordedError({5, "Zugriff verweigert"}, {}, texts), "Zugriff verweigert");

    // The true puts the sentence on the unexpected error ahead of the counts. Each line, the last
    // included, ends in \r\n.
    EXPECT_EQ(BuildReport({.Processed = 2, .NotOpened = 1}, true, texts),
              "[An unexpected error occurred while processing.Till this error there was the "
              "following progress:]\r\n[2 files were processed correctly.#2]\r\n"
              "[1 files could not be opened.#1]\r\n");
    // An empty tally still gets its line on processed files, with 0, but none on files that could
    // not be opened.
    EXPECT_EQ(BuildCancelledReport({}, 4, texts),
              "[The run was cancelled; 4 files were left as they were.#4]\r\n"
              "[0 files were processed correctly.#0]\r\n");
    EXPECT_EQ(WithRestoreFailures("", {.Dates = 1}, texts),
              "[1 files could not keep their date.#1]\r\n");

    // The rate is a fraction: 30000 / 1001 is about 29.97 frames a second. No sound is described,
    // which gives ", no audio".
    const TMediaFormat format{.Width = 352,
                              .Height = 288,
                              .Rate = 30000,
                              .Scale = 1001,
                              .Compression = NewCompressedCode};
    EXPECT_EQ(DescribeFormat(format, texts), "[352x288, [29.97 fps], video div3][, no audio]");
    // The joining word goes in as plain English, marked by N_, and is looked up inside the call.
    // Passing a word already translated would look it up twice.
    EXPECT_EQ(DifferencesText(fdFrameSize | fdAudio, N_("and"), texts),
              "[frame size] [and] [audio format]");
    // With three differences the comma stands between the first two and the joining word only
    // before the last.
    EXPECT_EQ(DifferencesText(fdFrameSize | fdFrameRate | fdCompression, N_("or"), texts),
              "[frame size][, ][frame rate] [or] [video compression]");
    EXPECT_EQ(ListSeparator(texts), "[; ]");
    TJoinCheck check;
    check.Mismatches = {{1, fdFrameRate}};
    check.Differences = fdFrameRate;
    // The path and "below." are the caller's own words, so they are filled in without brackets of
    // their own.
    EXPECT_EQ(JoinWarning(check, "a.avi", "below.", texts),
              "[1 files differ from a.avi in [frame rate] and may not join: see below.#1]");
}

// Every line of the join's report that puts a name before what is said of it takes the
// catalogue's colon, which French gives a no-break space.
TEST(TranslatedText, TheJoinsReportTakesTheColonFromTheCatalogue) {
    const TMarkingTexts texts;
    const std::vector<std::string> pieces = {"a.avi", "b.avi"};
    // Piece is an index into pieces from 0, so 1 is b.avi. A negative Milliseconds means sound
    // shorter than the video, and the report gives it without the sign.
    const TJoinOutcome joined{
        .Kind = TJoinOutcomeKind::joJoined,
        .Size = 1234,
        .VideoFrames = 14,
        .DurationMilliseconds = 560,
        .SoundNotes = {{.Piece = 1, .Milliseconds = -120, .Step = TSoundStep::ssReported},
                       {.Piece = 0, .Milliseconds = 80, .Step = TSoundStep::ssTrimmed}}};
    // The sound lines follow the order of the notes, not of the pieces, so b.avi comes first. The
    // 560 ms show as 0:00 because part of a second is dropped, not rounded up.
    EXPECT_EQ(JoinReport(joined, pieces, "whole.avi", texts),
              "[whole.avi: 1234 bytes, 14 frames, 0:00#14]\n"
              "b.avi[: ][audio 120 ms shorter than its video: from here on the sound runs 120 ms "
              "early]\n"
              "a.avi[: ][audio 80 ms longer than its video: cut to its length]\n");
    // The reason arrives already worded, here with brackets typed in by the test. A single pair in
    // the result shows that the report does not look it up again.
    const TJoinOutcome refused{.Kind = TJoinOutcomeKind::joRefused,
                               .Refusals = {{.Piece = 1, .Reason = "[no index]"}}};
    EXPECT_EQ(JoinReport(refused, pieces, "whole.avi", texts),
              "[These pieces will not join, so whole.avi was not written:]\nb.avi[: ][no index]\n");
    const TJoinOutcome failed{.Kind = TJoinOutcomeKind::joFailed,
                              .FailedPath = "whole.avi",
                              .FailedStep = "[cannot write]",
                              .Error = TFileError::FromTable(ecDiskFull)};
    // FailedStep is taken as it is, like a refusal's reason, while the error is worded through the
    // catalogue here. The line thus needs the colon twice, after the path and after the step.
    EXPECT_EQ(JoinReport(failed, pieces, "whole.avi", texts),
              "whole.avi[: ][cannot write][: ][Disk full]\n"
              "[The join stopped, and whole.avi was not written.]\n");
}

} // namespace
} // namespace fourmend
