// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BatchTally.h"
#include "FileOutcome.h"
#include "HandlerCode.h"

namespace fourmend {

// Counts what a run did with one file: the one place where a run's tally and its restore
// failures grow. A file whose code was read counts by that code (found before: "DIV3" or
// "div3"; already right; or no valid file) even when an error stopped the run after the read;
// a file is processed once its new code is written; a file too short for a code counts as no
// valid file once it was closed without error.
void CountOutcome(TConversionMode mode, const TFileOutcome& outcome, TBatchTally& tally,
                  TRestoreFailures& restoreFailures);

} // namespace fourmend
