// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace fourmend::testing {

// What one command line run in the test's own process gave.
struct TCommandResult {
    int ExitCode;
    std::string Out;
    std::string Err;
};

// Runs fourmend-cli's command line in this process over `services`; `arguments` are those after
// the program's name.
TCommandResult RunCommandInProcess(std::vector<std::string> arguments, TFileServices& services,
                                   const TConsole& console = {});

} // namespace fourmend::testing
