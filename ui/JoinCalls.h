// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"
#include "Interruption.h"
#include "JoinRun.h"
#include "TextCatalogue.h"

#include <functional>
#include <string>
#include <vector>

namespace fourmend {

// What the window joins a set with, as JoinPieces and JoinReport have it: the windows hand the
// session those two, the session's tests stand-ins that need no AVI files.
struct TJoinCalls {
    std::function<TJoinOutcome(TFileServices& files, const std::vector<std::string>& pieces,
                               const std::string& output, const TJoinOptions& options,
                               const TInterruption& interruption,
                               const TJoinProgressReport& progress, const TTextCatalogue& texts)>
        Join;
    std::function<std::string(const TJoinOutcome& outcome,
                              const std::vector<std::string>& pieceNames,
                              const std::string& outputName, const TTextCatalogue& texts)>
        Report;

    // Whether a join can be offered at all.
    explicit operator bool() const { return Join && Report; }
};

} // namespace fourmend
