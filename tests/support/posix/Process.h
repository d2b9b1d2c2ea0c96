// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TempDir.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace fourmend::testing {

struct TProcessResult {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
    // From the start of the program to its end.
    std::chrono::steady_clock::duration Lasted{};
};

// A program (searched on PATH) started with the arguments given and its standard input empty,
// whose output is collected until it is waited for. One not waited for is killed at the end.
class TStartedProcess {
public:
    explicit TStartedProcess(const std::vector<std::string>& arguments);
    TStartedProcess(const TStartedProcess&) = delete;
    TStartedProcess& operator=(const TStartedProcess&) = delete;
    ~TStartedProcess();

    pid_t Pid() const { return Child; }
    // Waits for the program to end and returns what it printed.
    TProcessResult Wait();

private:
    TTempDir Output;
    pid_t Child = 0;
    bool Waited = false;
};

// Runs a program to its end and collects what it printed.
TProcessResult RunProcess(const std::vector<std::string>& arguments);

// How RunProcess feeds a program and where its standard error goes.
struct TProcessSetup {
    // Standard input: these parts in turn, `Pause` apart, then its end.
    std::vector<std::string> InputParts;
    std::chrono::milliseconds Pause{0};
    // Standard error on a new pseudo-terminal of 80 columns; Err holds what reached the terminal.
    bool ErrOnTerminal = false;
    // Standard output on a pipe whose reading end is already closed, as `| head -1` leaves it.
    bool OutToClosedPipe = false;
    // A signal sent to the program `SignalAfter` after the first input part was written; 0 for
    // none. Input parts not yet written when the program ends are left out.
    int Signal = 0;
    std::chrono::milliseconds SignalAfter{0};
};

TProcessResult RunProcess(const std::vector<std::string>& arguments, const TProcessSetup& setup);

// Whether a program of this name is on PATH.
bool HasProgram(const std::string& name);

} // namespace fourmend::testing
