// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeCount.h"

namespace fourmend {

namespace {

void CountCode(TConversionMode mode, const THandlerCode& codeFound, TBatchTally& tally) {
    if (codeFound == CapturedCode) {
        ++tally.CapturedBefore;
    } else if (codeFound == NewCompressedCode) {
        ++tally.NewCompressedBefore;
    }
    switch (ClassifyCode(mode, codeFound)) {
    case TCodeVerdict::cvAlreadyRight:
        ++tally.AlreadyRight;
        break;
    case TCodeVerdict::cvNotValid:
        ++tally.NotValid;
        break;
    case TCodeVerdict::cvToRewrite:
        break;
    }
}

} // namespace

void CountOutcome(TConversionMode mode, const TFileOutcome& outcome, TBatchTally& tally,
                  TRestoreFailures& restoreFailures) {
    using enum TFileOutcomeKind;
    if (outcome.CodeFound) {
        CountCode(mode, *outcome.CodeFound, tally);
    }
    if (outcome.CodeWritten) {
        ++tally.Processed;
    }
    switch (outcome.Kind) {
    case foTooShort:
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
    case foRewritten:
    case foAlreadyRight:
    case foNotValid:
    case foDuplicate:
    case foStopped:
        break;
    }
    if (outcome.DateError) {
        ++restoreFailures.Dates;
    }
    if (outcome.AttributeError) {
        ++restoreFailures.Attributes;
    }
}

} // namespace fourmend
