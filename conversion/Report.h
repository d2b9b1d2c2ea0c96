// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BatchTally.h"
#include "TextCatalogue.h"

#include <cstddef>
#include <string>

namespace fourmend {

// The text that opens the report of a run stopped by an error, before its line end.
inline constexpr const char* ErrorStart =
    N_("An unexpected error occurred while processing.Till this error there was the following "
       "progress:");

// The report of a run: lines end in "\r\n", except the read-only line, which ends the text.
// Every report is in the language of `texts`.
std::string BuildReport(const TBatchTally& tally, bool stoppedByError,
                        const TTextCatalogue& texts = TEnglishTexts());

// The report of a run that the user cancelled between two files: a line that says so and how
// many files of the selection were never reached, then the counts of what was done. As with a
// stopped run, there is no line on the codes found "before processing", since only part of the
// selection was looked at.
std::string BuildCancelledReport(const TBatchTally& tally, std::size_t filesLeft,
                                 const TTextCatalogue& texts = TEnglishTexts());

// The report with a line for each kind of restore failure that happened, each ending in "\r\n";
// a report that ends without a line end gets one first.
std::string WithRestoreFailures(std::string report, const TRestoreFailures& failures,
                                const TTextCatalogue& texts = TEnglishTexts());

// The report followed by `warning` as a paragraph of its own, ending in "\r\n"; the report as it
// is when there is no warning.
std::string WithJoinWarning(std::string report, const std::string& warning);

} // namespace fourmend
