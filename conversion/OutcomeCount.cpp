// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeCount.h"

namespace fourmend {

namespace {

// Counts the file by the code it carried before the run.
void CountCodeFound(const THandlerCode& codeFound, TBatchTally& tally) {
    if (SameCode(codeFound, CapturedCode)) {
        ++tally.CapturedBefore;
    } else if (SameCode(codeFound, NewCompressedCode)) {
        ++tally.NewCompressedBefore;
    }
}

// A file whose work an error stopped counts by what was done before: the code it was found to
// carry, and its rewrite if the new code had been written.
void CountStopped(TConversionMode mode, const TFileOutcome& outcome, TBatchTally& tally) {
    if (!outcome.CodeFound) {
        return;
    }
    CountCodeFound(*outcome.CodeFound, tally);
    switch (ClassifyCode(mode, *outcome.CodeFound)) {
    case TCodeVerdict::cvAlreadyRight:
        ++tally.AlreadyRight;
        break;
    case TCodeVerdict::cvNotValid:
        ++tally.NotValid;
        break;
    case TCodeVerdict::cvToRewrite:
        break;
    }
    if (outcome.CodeWritten) {
        ++tally.Processed;
    }
}

} // namespace

void CountOutcome(TConversionMode mode, const TFileOutcome& outcome, TBatchTally& tally,
                  TRestoreFailures& restoreFailures) {
    using enum TFileOutcomeKind;
    switch (outcome.Kind) {
    case foRewritten:
        CountCodeFound(*outcome.CodeFound, tally);
        ++tally.Processed;
        break;
    case foAlreadyRight:
        CountCodeFound(*outcome.CodeFound, tally);
        ++tally.AlreadyRight;
        break;
    case foNotValid:
    case foNoCode:
        ++tally.NotValid;
        break;
    case foNotOpened:
    case foNotRegularFile:
    case foChanged:
        ++tally.NotOpened;
        break;
    case foReadOnlySkipped:
        ++tally.ReadOnlySkipped;
        break;
    case foStopped:
        CountStopped(mode, outcome, tally);
        break;
    case foDuplicate:
        break;
    }
    if (outcome.RetriesEarlierName) {
        --tally.NotOpened;
    }
    if (outcome.DateError) {
        ++restoreFailures.Dates;
    }
    if (outcome.AttributeError) {
        ++restoreFailures.Attributes;
    }
}

} // namespace fourmend
