#pragma once

#include "FileOutcome.h"

#include <string>
#include <vector>

namespace fourmend {

// The report box's details: one line per file the run dealt with, in the selection's order, the
// lines joined by "\r\n".
std::string RunDetails(const std::vector<TFileOutcome>& outcomes);

} // namespace fourmend
