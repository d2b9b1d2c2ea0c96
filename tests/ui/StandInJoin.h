// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "JoinCalls.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fourmend::testing {

// A join without AVI files: it notes what it was asked, reports its progress over pieces of 100
// bytes each, can hold in the middle of the second piece until released, stops when asked to as
// JoinPieces does, and otherwise ends as `Outcome` says.
class TStandInJoin {
public:
    TJoinOutcome Outcome{.Kind = TJoinOutcomeKind::joJoined, .Size = 300, .VideoFrames = 75};
    std::atomic<bool> HoldInSecondPiece = false;
    std::atomic<bool> Holding = false;
    std::atomic<bool> Released = false;

    // What it was asked, and what it came to; read once the session's command has ended.
    int Calls = 0;
    std::vector<std::string> Pieces;
    std::string Output;
    TJoinOptions Options;
    TJoinOutcomeKind Ended = TJoinOutcomeKind::joFailed;
    std::vector<std::string> ReportedPieces;
    std::string ReportedOutput;
    std::optional<int> ReportedSignal;

    TJoinCalls Functions() {
        return {.Join =
                    [this](TFileServices&, const std::vector<std::string>& pieces,
                           const std::string& output, const TJoinOptions& options,
                           const TInterruption& interruption, const TJoinProgressReport& progress,
                           const TTextCatalogue&) {
                        ++Calls;
                        Pieces = pieces;
                        Output = output;
                        Options = options;
                        const TJoinOutcome outcome = Work(pieces.size(), interruption, progress);
                        Ended = outcome.Kind;
                        return outcome;
                    },
                .Report =
                    [this](const TJoinOutcome& outcome, const std::vector<std::string>& pieceNames,
                           const std::string& outputName, const TTextCatalogue&) {
                        ReportedPieces = pieceNames;
                        ReportedOutput = outputName;
                        // Ended as JoinReport ends its lines, which a box does not show.
                        return ReportText(outcome.Kind, outputName) + "\n";
                    }};
    }

    // What its report says: the outcome's kind and the joined file's name.
    static std::string ReportText(TJoinOutcomeKind kind, const std::string& outputName) {
        return "outcome " + std::to_string(static_cast<int>(kind)) + ": " + outputName;
    }

private:
    TJoinOutcome Work(std::size_t pieces, const TInterruption& interruption,
                      const TJoinProgressReport& progress) {
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            for (std::uint64_t done = 0; done < 100; done += 50) {
                if (const auto signal = interruption.Requested()) {
                    // What JoinPieces tells for a stop it was asked for: here the number the
                    // interruption gave, which is no signal's for a Cancel.
                    return {.Kind = TJoinOutcomeKind::joInterrupted, .Signal = signal};
                }
                progress({.BytesDone = piece * 100 + done,
                          .BytesTotal = pieces * 100,
                          .Piece = piece,
                          .Pieces = pieces});
                while (piece == 1 && HoldInSecondPiece && !Released && !interruption.Requested()) {
                    Holding = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                Holding = false;
            }
        }
        return Outcome;
    }
};

} // namespace fourmend::testing
