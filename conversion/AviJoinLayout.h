// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviPieceIndex.h"
#include "HandlerCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fourmend {

// Where the joined file leaves AVI 1.0 for OpenDML, and how large each RIFF part of an OpenDML
// file may grow: readers of AVI 1.0 take no more than 1 GiB, and OpenDML's parts stay below it.
struct TJoinLimits {
    std::uint64_t Avi1Limit = 1ULL << 30;
    std::uint64_t RiffPartLimit = 1ULL << 30;
};

// How a piece's sound was kept in step with its video at the piece's end.
enum class TSoundStep {
    ssReported, // compressed sound: only said, as appending cannot mend it
    ssPadded,   // PCM sound, made longer with silence
    ssTrimmed,  // PCM sound, cut short
};

// A piece whose sound is longer (positive) or shorter (negative) than its video by more than
// one frame.
struct TSoundNote {
    std::size_t Piece = 0;
    std::int64_t Milliseconds = 0;
    TSoundStep Step = TSoundStep::ssReported;
};

// Why pieces that each have an index still cannot be laid out as one file.
enum class TLayoutRefusal {
    lrStreamsDiffer, // not the same kinds of streams in the same number
};

// The joined file, planned whole before its first byte is written, so that it is written from
// start to end in one pass. It holds the joined file's headers and one small record per chunk,
// never a frame: about 16 bytes per chunk.
struct TJoinPlan {
    std::uint64_t Size = 0;        // the joined file's size in bytes
    std::uint64_t VideoFrames = 0; // every piece's frames
    // The video's frames per second as Rate / Scale, the first piece's.
    std::uint32_t Rate = 0;
    std::uint32_t Scale = 0;
    bool OpenDml = false;
    std::vector<TSoundNote> SoundNotes;

    // The writer's own record of what goes where; opaque to callers.
    // One chunk of the joined file's movie data, in file order.
    struct TStep {
        // Where the chunk's header lies in its piece (unused for silence).
        std::uint64_t Offset = 0;
        // The size of its data in the joined file.
        std::uint32_t Size = 0;
        // Its code's two characters after the stream number.
        std::array<char, 2> Type{};
        // Its stream number in the joined file.
        std::uint8_t Stream = 0;
        std::uint8_t Flags = 0; // TStepFlag bits
    };
    // One RIFF chunk of the joined file: the only one of an AVI 1.0 file; "RIFF AVI " then
    // "RIFF AVIX" parts for OpenDML.
    struct TPart {
        std::size_t FirstStep = 0;
        std::size_t StepCount = 0;
        std::uint64_t Start = 0;     // where its RIFF header lies in the joined file
        std::uint64_t Size = 0;      // its bytes, the RIFF header counted
        std::uint64_t MovieSize = 0; // the "movi" list's size field
    };
    // The first part's bytes up to its first chunk: the RIFF header, the header list and the
    // "movi" list's header.
    std::vector<std::uint8_t> Head;
    std::vector<TStep> Steps;
    std::vector<TPart> Parts;
    // Where each piece's steps begin, and the count of all steps last.
    std::vector<std::size_t> PieceSteps;
    // Each stream's code characters that its standard indexes name.
    std::vector<std::array<char, 2>> StreamTypes;
};

// A plan, or why there is none.
struct TJoinLayout {
    std::optional<TJoinPlan> Plan;
    std::optional<TLayoutRefusal> Refusal;
    std::size_t RefusedPiece = 0;
};

// Lays the pieces out as one file, in their order: the first piece's headers with every stream's
// length made the whole length and the video stream header's handler code `code`, then every
// data chunk of each piece in its piece's order, stream numbers those of the first piece (by
// kind and place among streams of that kind), keyframe flags from the pieces' indexes. AVI 1.0
// with "idx1" up to `limits.Avi1Limit`, OpenDML ("RIFF AVIX" parts, "indx" super indexes,
// "ix##" standard indexes, "odml"/"dmlh") beyond, its first part with an "idx1" of its own for
// readers of AVI 1.0. Each part stays within `limits.RiffPartLimit` unless one chunk alone is
// larger. A piece whose first audio stream runs longer or shorter than its video by more than a
// frame gets a sound note; PCM sound is padded with silence or cut to the video's length, but
// for the last piece's, which nothing follows. No pieces at all are refused as lrStreamsDiffer.
TJoinLayout PlanJoin(const std::vector<TPieceIndex>& pieces, const THandlerCode& code,
                     const TJoinLimits& limits = {});

// Where the joined file's bytes go: appended in order, from the plan or from a piece.
class TJoinSink {
public:
    virtual ~TJoinSink() = default;
    virtual TFileStatus Append(std::span<const std::uint8_t> bytes) = 0;
    virtual TFileStatus AppendFrom(std::size_t piece, std::uint64_t offset,
                                   std::uint64_t length) = 0;
};

// Writes the plan's bytes to `sink`, from the first to the last; stops at the first failure.
TFileStatus WriteJoin(const TJoinPlan& plan, TJoinSink& sink);

} // namespace fourmend
