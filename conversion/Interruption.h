// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace fourmend {

// Whether the program was asked to stop from outside (a signal, a console being closed), and by
// which signal number, which the command line adds to 128 for its exit code. A run asks only
// between files, so that the file being worked on is finished and has its date and attribute
// back before the run stops.
class TInterruption {
public:
    virtual ~TInterruption() = default;
    virtual std::optional<int> Requested() const = 0;
    // Stops watching and says, for good, what was requested until then: a request that comes
    // afterwards is handled as if there had been no watch, so that none is noted and then lost
    // with the watch.
    virtual std::optional<int> StopWatching() { return Requested(); }
};

// The stop of a run, or of a folder walk, that was asked to stop from outside, between two files.
class EInterrupted : public std::runtime_error {
public:
    explicit EInterrupted(int signal)
        : std::runtime_error("Interrupted by signal " + std::to_string(signal)), Signal(signal) {}

    int Signal;
};

} // namespace fourmend
