#pragma once

#include "BatchTally.h"

#include <string>

namespace fourmend {

// The text that opens the report of a run stopped by an error.
inline constexpr const char* ErrorStart =
    "An unexpected error occurred while processing.Till this error there was the following "
    "progress:\r\n";

// The report of a run: lines end in "\r\n", except the read-only line, which ends the text.
std::string BuildReport(const TBatchTally& tally, bool stoppedByError);

} // namespace fourmend
