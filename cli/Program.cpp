#include "Program.h"

#include "CommandLine.h"
#include "SignalInterruption.h"

#include <iostream>

namespace fourmend {

int RunProgram(int argc, const char* const* argv, TFileServices& services) {
    std::ios::sync_with_stdio(false);
    const TSignalInterruption interruption;
    return RunCommandLine(argc, argv, std::cout, std::cerr, services, &interruption);
}

} // namespace fourmend
