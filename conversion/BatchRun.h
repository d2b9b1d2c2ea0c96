// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BatchTally.h"
#include "FileDates.h"
#include "FileOutcome.h"
#include "FileSelection.h"
#include "FileServices.h"
#include "Interruption.h"
#include "RunOptions.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fourmend {

// Everything one run works with. The tally is the caller's and starts at zero.
struct TBatchContext {
    TFileServices& Services;
    const TRunOptions& Options;
    const TFileDates& FileDates;
    TBatchTally& Tally;
    // Told what became of each file, once it is counted.
    TFileOutcomeCallback OnOutcome = {};
    // Asked before each file and after the last one; none means the run is never interrupted.
    const TInterruption* Interruption = nullptr;
    // Told the place in the selection of each file before the run deals with it.
    std::function<void(std::size_t)> OnFileStarting = {};
    // The files whose date or read-only attribute could not be given back, counted by the run
    // beside the tally.
    TRestoreFailures RestoreFailures = {};
};

// Processes the files of the selection in order, each file once: a name that reaches a file dealt
// with earlier in the run (the same name again, a hard or symbolic link) is reported as a
// duplicate and left alone. A file that an earlier name could not open is left to the next name
// of it, and counted once, under what that name made of it. A failed size query, read, write or
// close stops the run with an EInOutError after the file has been reported as stopped; a requested
// interruption stops it with an EInterrupted once the file at hand is done. Either way the tally
// holds what was counted up to that point, and the file worked on last has been closed, carries the
// code it had or the new one, and has its date and read-only attribute back.
void RunBatch(const std::vector<std::string>& selection, TBatchContext& context);

// As above, for a selection that a folder walk made: a file the walk found is dealt with only
// while its name still reaches the file the walk saw; otherwise it is left alone as changed.
void RunBatch(const TFileSelection& selection, TBatchContext& context);

} // namespace fourmend
