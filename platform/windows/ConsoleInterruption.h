// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"

namespace fourmend {

// Notes Ctrl+C, Ctrl+Break and the closing of the console window instead of letting them end the
// program at once, so that a run can finish the file it is on. Requested() then gives SIGINT,
// SIGBREAK or SIGTERM. While it lives, one such object owns the console's control handler.
class TConsoleInterruption final : public TInterruption {
public:
    TConsoleInterruption();
    TConsoleInterruption(const TConsoleInterruption&) = delete;
    TConsoleInterruption& operator=(const TConsoleInterruption&) = delete;
    ~TConsoleInterruption() override;

    std::optional<int> Requested() const override;
};

} // namespace fourmend
