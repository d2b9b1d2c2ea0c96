// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"
#include "FileError.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// Fixes the exact wording of the messages shown after a run and of the error texts within them.
// BuildReport and BuildCancelledReport turn a tally into lines, and WithRestoreFailures appends to
// a finished report, so it depends on how that report ends. ErrorMessage and TFileError supply the
// words for an error number, which WithSystemWords may extend. Texts are compared whole, so line
// breaks count as much as words.
struct TReportCase {
    const char* Name;
    TBatchTally Tally;
    bool Stopped;
    std::string Text;
};

TEST(BuildReport, ComposesTheLinesThatApply) {
    // Opens the report of a stopped run and takes the place of the line about codes found before
    // processing, even when those counts are not zero.
    const std::string start = "An unexpected error occurred while processing.Till this error "
                              "there was the following progress:\r\n";
    // The line on processed files appears even at 0, while the other count lines are dropped at 0.
    // The "before" line needs just one of its two counts to be above 0, so 0 and 3 still print it.
    // The read-only line comes last and is the only one without a line break at its end.
    const std::vector<TReportCase> cases = {
        {"mixed run",
         {.CapturedBefore = 1,
          .NewCompressedBefore = 1,
          .Processed = 1,
          .AlreadyRight = 1,
          .NotValid = 1},
         false,
         "Before processing there were 1 'captured' files and 1 'new compressed' files.\r\n"
         "1 files were processed correctly.\r\n1 files already had the right format.\r\n"
         "1 files were no valid div3-files.\r\n"},
        {"no recognised code",
         {.NotValid = 2},
         false,
         "0 files were processed correctly.\r\n2 files were no valid div3-files.\r\n"},
        {"empty run", {}, false, "0 files were processed correctly.\r\n"},
        {"all already right",
         {.NewCompressedBefore = 3, .AlreadyRight = 3},
         false,
         "Before processing there were 0 'captured' files and 3 'new compressed' files.\r\n"
         "0 files were processed correctly.\r\n3 files already had the right format.\r\n"},
        {"stopped after two rewrites",
         {.CapturedBefore = 1,
          .NewCompressedBefore = 2,
          .Processed = 2,
          .AlreadyRight = 1,
          .NotOpened = 1},
         true,
         start + "2 files were processed correctly.\r\n1 files already had the right format.\r\n"
                 "1 files could not be opened.\r\n"},
        {"stopped at once", {}, true, start + "0 files were processed correctly.\r\n"},
        {"only read-only skipped",
         {.ReadOnlySkipped = 3},
         false,
         "0 files were processed correctly.\r\n3 files were of read-only and have not been "
         "processed."},
        {"every line, large counts",
         {.CapturedBefore = 1234567,
          .NewCompressedBefore = 10,
          .Processed = 10,
          .AlreadyRight = 1234567,
          .NotOpened = 2,
          .NotValid = 3,
          .ReadOnlySkipped = 4},
         false,
         "Before processing there were 1234567 'captured' files and 10 'new compressed' "
         "files.\r\n10 files were processed correctly.\r\n1234567 files already had the right "
         "format.\r\n2 files could not be opened.\r\n3 files were no valid div3-files.\r\n"
         "4 files were of read-only and have not been processed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(BuildReport(c.Tally, c.Stopped), c.Text);
    }
}

// The number of files left is passed separately, as the tally holds only files already dealt with:
// here 2 processed, 1 already right and 1 read-only, with 99996 left out of 100000.
TEST(BuildCancelledReport, SaysHowManyFilesWereLeftThenCountsWhatWasDone) {
    // The codes found so far are no summary of the selection, so their line is left out.
    EXPECT_EQ(BuildCancelledReport({.CapturedBefore = 1,
                                    .NewCompressedBefore = 2,
                                    .Processed = 2,
                                    .AlreadyRight = 1,
                                    .ReadOnlySkipped = 1},
                                   99'996),
              "The run was cancelled; 99996 files were left as they were.\r\n"
              "2 files were processed correctly.\r\n1 files already had the right format.\r\n"
              "1 files were of read-only and have not been processed.");
    // An empty tally still gives the line on processed files, so the report is never just the
    // notice of cancelling.
    EXPECT_EQ(BuildCancelledReport({}, 3), "The run was cancelled; 3 files were left as they "
                                           "were.\r\n0 files were processed correctly.\r\n");
}

// Report is the text handed in and Text the whole result, not just the lines added.
struct TRestoreLinesCase {
    const char* Name;
    std::string Report;
    TRestoreFailures Failures;
    std::string Text;
};

TEST(WithRestoreFailures, AddsALineOnlyForWhatCouldNotBeGivenBack) {
    const std::string processed = "1 files were processed correctly.\r\n";
    // Ends without a line break, as BuildReport leaves it, unlike the processed line above.
    const std::string readOnly = "2 files were of read-only and have not been processed.";
    // After the read-only line a break has to be put in first, or the next line would run on from
    // it; after the processed line another break would leave a blank line. Dates come before
    // attributes. When nothing failed the report comes back unchanged, with no break added at its
    // end.
    const std::vector<TRestoreLinesCase> cases = {
        {"nothing failed", processed, {}, processed},
        {"dates", processed, {.Dates = 1}, processed + "1 files could not keep their date.\r\n"},
        {"attributes",
         processed,
         {.Attributes = 3},
         processed + "3 files could not be made read-only again.\r\n"},
        {"both after the read-only line",
         processed + readOnly,
         {.Dates = 2, .Attributes = 1},
         processed + readOnly +
             "\r\n2 files could not keep their date.\r\n1 files could not be made read-only "
             "again.\r\n"},
        {"read-only line, nothing failed", processed + readOnly, {}, processed + readOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithRestoreFailures(c.Report, c.Failures), c.Text);
    }
}

TEST(ErrorMessage, FollowsTheRunTimeErrorTable) {
    // A number the table lacks, 0 included, falls back to "I/O error" and the number itself.
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {23, "I/O error 23"},
        {0, "I/O error 0"},
        {1117, "I/O error 1117"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(ErrorMessage(code), message) << code;
    }
    // Unlisted passes the table by: 5 has words there, yet the message keeps the bare number.
    EXPECT_EQ(TFileError::Unlisted(5).Message, "I/O error 5");
}

// Only a bare number gets the system's words; a message of the table already has words.
TEST(WithSystemWords, FollowOnlyABareErrorNumber) {
    EXPECT_EQ(WithSystemWords(TFileError::Unlisted(32), "Sharing violation."),
              "I/O error 32 (Sharing violation.)");
    // 1117 has no entry, so even FromTable yields a bare number, and the system's words are added.
    EXPECT_EQ(WithSystemWords(TFileError::FromTable(1117), "Device error"),
              "I/O error 1117 (Device error)");
    // The same number 5 gets the system's words or not depending on how the error was made, so the
    // number alone cannot decide it.
    EXPECT_EQ(WithSystemWords(TFileError::Unlisted(5), "Access is denied."),
              "I/O error 5 (Access is denied.)");
    EXPECT_EQ(WithSystemWords(TFileError::FromTable(5), "Access is denied."), "File access denied");
    // With no words from the system the message stays as it is, without empty brackets.
    EXPECT_EQ(WithSystemWords(TFileError::Unlisted(32), ""), "I/O error 32");
}

TEST(WithFullStop, AddsAFullStopAfterLettersAndDigitsOnly) {
    EXPECT_EQ(WithFullStop("Disk full"), "Disk full.");
    EXPECT_EQ(WithFullStop("I/O error 23"), "I/O error 23.");
    EXPECT_EQ(WithFullStop("Already ended."), "Already ended.");
    EXPECT_EQ(WithFullStop("Really?"), "Really?.");
    EXPECT_EQ(WithFullStop("Ends in a dash -"), "Ends in a dash -");
    // An empty message has no last character to judge by and stays empty, rather than becoming a
    // lone full stop.
    EXPECT_EQ(WithFullStop(""), "");
}

} // namespace
} // namespace fourmend
