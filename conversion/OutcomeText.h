#pragma once

#include "CodeReading.h"
#include "FileOutcome.h"

#include <string>

namespace fourmend {

// A path as printed: its bytes as they are, except control characters, which are written as
// \xNN so that a file name cannot steer the terminal.
std::string PrintablePath(const std::string& path);

// One line, without line end, saying what a run did with a file.
std::string DescribeOutcome(const TFileOutcome& outcome);

// One line, without line end, saying which code a file carries or why none could be read.
std::string DescribeReading(const std::string& path, const TCodeReading& reading);

} // namespace fourmend
