// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviJoinLayout.h"
#include "FileServices.h"
#include "HandlerCode.h"
#include "Interruption.h"
#include "TextCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

struct TJoinOptions {
    // The code the joined file's video stream header carries.
    THandlerCode Code = CapturedCode;
    // Whether an existing file of the output's name is replaced, once the new one is whole.
    bool ReplaceOutput = false;
};

// How far a join has come, in bytes of the output and in pieces.
struct TJoinProgress {
    std::uint64_t BytesDone = 0;
    std::uint64_t BytesTotal = 0;
    std::size_t Piece = 0; // the piece being copied, from 0
    std::size_t Pieces = 0;
};

using TJoinProgressReport = std::function<void(const TJoinProgress&)>;

// What became of a join: one kind of outcome, and what goes with it.
enum class TJoinOutcomeKind {
    joJoined,        // the output is in place, whole and flushed
    joRefused,       // pieces that stop the join: nothing written
    joOutputExists,  // the output's name is taken and no replacing was asked for
    joOutputIsPiece, // the output's name reaches one of the pieces
    joFailed,        // a file call failed: nothing left behind
    joInterrupted,   // stopped from outside or cancelled: nothing left behind
};

// A piece that stops the join, and why, in the words the listing uses ("not an AVI file",
// "differs in frame size", "no index").
struct TJoinRefusal {
    std::size_t Piece = 0;
    std::string Reason;
};

struct TJoinOutcome {
    TJoinOutcomeKind Kind = TJoinOutcomeKind::joFailed;
    // joRefused, and joOutputIsPiece (the piece it reaches).
    std::vector<TJoinRefusal> Refusals;
    // joFailed: which file, what was being done ("cannot write"), and the system's words.
    std::string FailedPath;
    std::string FailedStep;
    std::optional<TFileError> Error;
    // joInterrupted: the signal that asked for the stop; none for Cancel.
    std::optional<int> Signal;
    // joJoined.
    std::uint64_t Size = 0;
    std::uint64_t VideoFrames = 0;
    std::uint64_t DurationMilliseconds = 0;
    bool OpenDml = false;
    std::vector<TSoundNote> SoundNotes;
};

// Joins `pieces` (looked up once each, only ever read) into `output`: checks them as a run's join
// check does, reads their indexes, writes the joined file under a temporary name in the output's
// folder and puts it in place under `output` once it is whole and flushed. On any refusal,
// failure or interruption nothing is left behind. `interruption` is asked between blocks.
TJoinOutcome JoinPieces(TFileServices& files, const std::vector<std::string>& pieces,
                        const std::string& output, const TJoinOptions& options,
                        const TInterruption& interruption, const TJoinProgressReport& progress,
                        const TTextCatalogue& texts = TEnglishTexts());

// The outcome in a few lines for the user: the output's name, size, frames and duration and any
// sound notes; or each piece that stops the join and why; or what failed.
std::string JoinReport(const TJoinOutcome& outcome, const std::vector<std::string>& pieceNames,
                       const std::string& outputName,
                       const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
