// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"

#include <array>
#include <signal.h>

namespace fourmend {

// Catches SIGINT, SIGTERM and SIGHUP for as long as it lives and notes the first that arrives,
// so that a run can finish the file at hand before it stops; afterwards each signal is handled
// as before. A signal that was ignored when it was made stays ignored, as nohup and background
// jobs want. One made while another lives takes the signals over until it ends, and gives them
// back then; what either caught, both say.
class TSignalInterruption final : public TInterruption {
public:
    TSignalInterruption();
    TSignalInterruption(const TSignalInterruption&) = delete;
    TSignalInterruption& operator=(const TSignalInterruption&) = delete;
    ~TSignalInterruption() override;

    std::optional<int> Requested() const override;
    // Gives each signal its handling from before first, then says which was caught.
    std::optional<int> StopWatching() override;

    static constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};

private:
    void RestoreHandling();

    std::array<struct sigaction, Signals.size()> Previous{};
    std::array<bool, Signals.size()> Caught{};
};

} // namespace fourmend
