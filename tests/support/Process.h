#pragma once

#include <chrono>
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

// How RunProcess feeds a program and where its standard error goes.
struct TProcessSetup {
    // Standard input: these parts in turn, `Pause` apart, then its end.
    std::vector<std::string> InputParts;
    std::chrono::milliseconds Pause{0};
    // Standard error on a new pseudo-terminal of 80 columns; Err holds what reached the terminal.
    bool ErrOnTerminal = false;
};

TProcessResult RunProcess(const std::vector<std::string>& arguments, const TProcessSetup& setup);

// Whether a program of this name is on PATH.
bool HasProgram(const std::string& name);

} // namespace fourmend::testing
