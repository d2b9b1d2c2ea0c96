// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeCount.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using enum TFileOutcomeKind;

// Checks how CountOutcome turns what became of one file into counts. Each row gives the conversion
// mode and an outcome, with the tally and restore failures expected from empty counts. The
// outcome's kind settles most rows, but for a stopped run the codes found and written decide,
// together with the mode. A second test starts from counts that are already filled, since a batch
// shares one tally across its files.
struct TCountCase {
    const char* What;
    TConversionMode Mode;
    TFileOutcome Outcome;
    TBatchTally Counted;
    TRestoreFailures Failures = {};
};

// Neither of the two codes being converted, so such a file counts as not valid and adds nothing to
// the counts of codes found before.
const THandlerCode OtherCodec = {'X', 'V', 'I', 'D'};
// The same error serves every failing row: in Error it adds no restore failure, while in DateError
// or AttributeError it adds one.
const TFileError Denied = TFileError::FromTable(ecFileAccessDenied);

TEST(CountOutcome, CountsEachFileOnceByWhatBecameOfIt) {
    using enum TConversionMode;
    // The foStopped rows share a kind yet count differently. With no code found nothing is
    // counted, even when the size is known. A found code adds to its "before" count; if it is
    // already the one the mode asks for, AlreadyRight rises too, and if a code was written,
    // Processed rises instead. So a file finished before the stop still counts as finished.
    const std::vector<TCountCase> cases = {
        {"rewritten to DIV3",
         cmCaptured,
         {.Kind = foRewritten, .CodeFound = NewCompressedCode, .CodeWritten = CapturedCode},
         {.NewCompressedBefore = 1, .Processed = 1}},
        {"rewritten to div3",
         cmNewCompressed,
         {.Kind = foRewritten, .CodeFound = CapturedCode, .CodeWritten = NewCompressedCode},
         {.CapturedBefore = 1, .Processed = 1}},
        {"already DIV3",
         cmCaptured,
         {.Kind = foAlreadyRight, .CodeFound = CapturedCode},
         {.CapturedBefore = 1, .AlreadyRight = 1}},
        {"already div3",
         cmNewCompressed,
         {.Kind = foAlreadyRight, .CodeFound = NewCompressedCode},
         {.NewCompressedBefore = 1, .AlreadyRight = 1}},
        {"another codec",
         cmCaptured,
         {.Kind = foNotValid, .CodeFound = OtherCodec},
         {.NotValid = 1}},
        {"too short",
         cmCaptured,
         {.Kind = foNoCode, .Header = THeaderVerdict::hvTooShort, .Size = 115},
         {.NotValid = 1}},
        {"not opened", cmCaptured, {.Kind = foNotOpened, .Error = Denied}, {.NotOpened = 1}},
        {"a folder", cmCaptured, {.Kind = foNotRegularFile}, {.NotOpened = 1}},
        {"swapped name", cmCaptured, {.Kind = foChanged}, {.NotOpened = 1}},
        {"read-only", cmCaptured, {.Kind = foReadOnlySkipped}, {.ReadOnlySkipped = 1}},
        {"a repeat", cmCaptured, {.Kind = foDuplicate, .SameFileAs = "a.avi"}, {}},
        {"stopped before the read", cmCaptured, {.Kind = foStopped, .Error = Denied}, {}},
        {"stopped closing a file too short",
         cmCaptured,
         {.Kind = foStopped, .Size = 100, .Error = Denied},
         {}},
        {"stopped by the write",
         cmCaptured,
         {.Kind = foStopped, .CodeFound = NewCompressedCode, .Error = Denied},
         {.NewCompressedBefore = 1}},
        {"stopped closing a file already right",
         cmCaptured,
         {.Kind = foStopped, .CodeFound = CapturedCode, .Error = Denied},
         {.CapturedBefore = 1, .AlreadyRight = 1}},
        {"stopped closing a rewritten file",
         cmCaptured,
         {.Kind = foStopped,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .Error = Denied},
         {.NewCompressedBefore = 1, .Processed = 1}},
        {"rewritten, its date and attribute not given back",
         cmCaptured,
         {.Kind = foRewritten,
          .CodeFound = NewCompressedCode,
          .CodeWritten = CapturedCode,
          .DateError = Denied,
          .AttributeError = Denied},
         {.NewCompressedBefore = 1, .Processed = 1},
         {.Dates = 1, .Attributes = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Both start empty for each row, so comparing them whole also catches a count that rose
        // when it should have stayed zero.
        TBatchTally tally;
        TRestoreFailures failures;
        CountOutcome(c.Mode, c.Outcome, tally, failures);
        EXPECT_EQ(tally, c.Counted);
        EXPECT_EQ(failures, c.Failures);
    }
}

TEST(CountOutcome, AddsToTheCountsAlreadyThere) {
    TBatchTally tally{.CapturedBefore = 4, .AlreadyRight = 2, .NotValid = 7};
    TRestoreFailures failures{.Dates = 3};
    // An already right file can lose its date as well: CapturedBefore goes from 4 to 5,
    // AlreadyRight from 2 to 3 and Dates from 3 to 4, while NotValid stays at 7.
    CountOutcome(TConversionMode::cmCaptured,
                 {.Kind = foAlreadyRight, .CodeFound = CapturedCode, .DateError = Denied}, tally,
                 failures);
    EXPECT_EQ(tally, (TBatchTally{.CapturedBefore = 5, .AlreadyRight = 3, .NotValid = 7}));
    EXPECT_EQ(failures, (TRestoreFailures{.Dates = 4}));
}

} // namespace
} // namespace fourmend
