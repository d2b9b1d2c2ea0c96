// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandInProcess.h"

#include <sstream>

namespace fourmend::testing {

// Runs the command line with the program's name put first, as argv has it, and both output streams
// caught in strings.
TCommandResult RunCommandInProcess(std::vector<std::string> arguments, TFileServices& services,
                                   const TConsole& console) {
    arguments.insert(arguments.begin(), "fourmend-cli");
    std::vector<const char*> argv;
    // The pointers are taken only after the insertion, which moves the strings and would leave
    // earlier ones dangling.
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code =
        RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, services, console);
    return {code, out.str(), err.str()};
}

} // namespace fourmend::testing
