#pragma once

#include <string>
#include <vector>

namespace fourmend::testing {

struct TProcessResult {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

// Runs a program (searched on PATH) with the arguments given, its standard input empty, and
// collects what it printed.
TProcessResult RunProcess(const std::vector<std::string>& arguments);

// Whether a program of this name is on PATH.
bool HasProgram(const std::string& name);

} // namespace fourmend::testing
