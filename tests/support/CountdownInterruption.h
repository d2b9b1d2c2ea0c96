// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"

#include <optional>

namespace fourmend::testing {

// Asks for a stop (as SIGINT would) once it has been asked `after` times, as a Ctrl-C between two
// files or in the middle of a folder walk does.
class TCountdownInterruption final : public TInterruption {
public:
    explicit TCountdownInterruption(int after) : Left(after) {}
    std::optional<int> Requested() const override {
        return Left-- > 0 ? std::nullopt : std::optional<int>(2);
    }

private:
    mutable int Left;
};

} // namespace fourmend::testing
