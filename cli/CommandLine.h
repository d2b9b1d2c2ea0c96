#pragma once

#include "FileServices.h"
#include "Interruption.h"

#include <iosfwd>

namespace fourmend {

// How a command ended, as its exit code.
enum TExitCode : int {
    xcAllRight = 0,     // the run ended normally and every file carries the target code
    xcStopped = 1,      // an error stopped the run, or the output could not be written
    xcUsage = 2,        // the command line was wrong
    xcNotAllDone = 3,   // the run ended normally, but some files were not processed or did not
                        // get their date or read-only attribute back
    xcInterrupted = 128 // plus the signal's number: the run was asked to stop
};

// The whole command: parses the arguments, runs or lists, and prints to `out` and `err`. A run
// stops between two files once `interruption` says so.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   TFileServices& services, const TInterruption* interruption = nullptr);

} // namespace fourmend
