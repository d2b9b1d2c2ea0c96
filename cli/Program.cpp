// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Program.h"

#include "CommandLine.h"
#include "SignalInterruption.h"
#include "SystemErrorWords.h"
#include "Terminal.h"

#include <iostream>

namespace fourmend {

int RunProgram(int argc, const char* const* argv, TFileServices& services) {
    std::ios::sync_with_stdio(false);
    const TSignalInterruption interruption;
    const TConsole console{.In = &std::cin,
                           .ErrTerminalColumns = StandardErrorColumns(),
                           .Interruption = &interruption,
                           .ErrorWording = FileErrorInSystemWords};
    return RunCommandLine(argc, argv, std::cout, std::cerr, services, console);
}

} // namespace fourmend
