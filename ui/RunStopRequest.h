// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"

#include <optional>
#include <stop_token>
#include <utility>

namespace fourmend {

// Stops a run, a search of folders or a join for a signal, as the command line's runs stop, or for
// the user's Cancel, and notes which of the two it was. A signal wins, since the program is to end
// then.
class TRunStopRequest final : public TInterruption {
public:
    TRunStopRequest(const TInterruption* interruption, std::stop_token cancel)
        : Interruption(interruption), Cancel(std::move(cancel)) {}

    std::optional<int> Requested() const override {
        if (Interruption != nullptr) {
            if (const auto signal = Interruption->Requested()) {
                return signal;
            }
        }
        if (Cancel.stop_requested()) {
            CancelAnswered = true;
            return CancelledRun;
        }
        return std::nullopt;
    }

    // Whether the work stopped for the Cancel rather than for a signal.
    bool Cancelled() const { return CancelAnswered; }

private:
    // What the work is told for a Cancel: no signal's number, and never read, as Cancelled()
    // tells the two stops apart.
    static constexpr int CancelledRun = 0;

    const TInterruption* Interruption;
    std::stop_token Cancel;
    mutable bool CancelAnswered = false;
};

} // namespace fourmend
