#pragma once

#include "BatchTally.h"
#include "FileDates.h"
#include "FileOutcome.h"
#include "FileServices.h"
#include "RunOptions.h"

#include <string>
#include <vector>

namespace fourmend {

// Everything one run works with. The tally is the caller's and starts at zero.
struct TBatchContext {
    TFileServices& Services;
    const TRunOptions& Options;
    const TFileDates& FileDates;
    TBatchTally& Tally;
    TFileOutcomeCallback OnOutcome = {};
};

// Processes the files of the selection in order. A failed size query, read, write or close stops
// the run with an EInOutError; the tally then holds what was counted up to that point, and the
// file that was open has been closed and its read-only attribute put back.
void RunBatch(const std::vector<std::string>& selection, TBatchContext& context);

// Deals with the file at `index` of the selection and says what was done with it.
TFileOutcome ProcessFile(const std::string& path, std::size_t index, TBatchContext& context);

} // namespace fourmend
