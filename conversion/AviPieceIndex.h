// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace fourmend {

enum class TStreamKind {
    skVideo, // strh type "vids"
    skAudio, // "auds"
    skOther, // text, MIDI and the like
};

// One stream of a piece, as its header list gives it: the stream header's and format's bytes as
// they are, so that the joined file can carry them on unchanged but for the lengths.
struct TPieceStream {
    TStreamKind Kind = TStreamKind::skOther;
    std::vector<std::uint8_t> Header; // the "strh" chunk's data
    std::vector<std::uint8_t> Format; // the "strf" chunk's data
    // The stream list's further chunks ("strd", "strn", "vprp"), whole: code, size, data and pad
    // byte, in their order. Indexes and "JUNK" are left out.
    std::vector<std::uint8_t> MoreChunks;
};

// One chunk of a piece's movie data, as the piece's index gives it.
struct TPieceChunk {
    // Where the chunk's 8-byte header (its code and size) starts in the piece.
    std::uint64_t Offset = 0;
    // The size of the chunk's data, its header and pad byte not counted.
    std::uint32_t Size = 0;
    // The piece's own stream number, from the chunk's code ("01wb" is stream 1): two decimal
    // digits.
    std::uint8_t Stream = 0;
    bool KeyFrame = false;
    // The two characters after the stream number in the chunk's code ("dc", "wb", "pc"); two zero
    // bytes stand for the usual ones of the stream's kind.
    std::array<char, 2> Type{};
};

// What a join needs of one piece: its headers and every data chunk of its movie, in the order
// they lie in the file. Only indexes are held: never a frame.
struct TPieceIndex {
    std::vector<std::uint8_t> MainHeader; // the "avih" chunk's data
    std::vector<TPieceStream> Streams;
    std::vector<TPieceChunk> Chunks;
    // Whether the index came from OpenDML's "indx"/"ix##" rather than "idx1".
    bool OpenDml = false;
};

// Why a piece cannot be joined, whatever the others are.
enum class TPieceRefusal {
    prNotAvi,        // no RIFF AVI file
    prDamaged,       // a header or index that runs past its list or the file
    prNoVideoStream, // no video stream
    prNoIndex,       // neither "idx1" nor "indx": no keyframe is guessed
};

// Reads `bytes.size()` bytes at `offset` of the piece, or fails, as TFileServices::ReadAt does.
// (TransferInPieces.h's TPieceReader is the one call that may read fewer.)
using TPieceReadAt =
    std::function<TFileStatus(std::uint64_t offset, std::span<std::uint8_t> bytes)>;

// A piece's index, or why there is none: exactly one of the three is set.
struct TPieceIndexReading {
    std::optional<TPieceIndex> Index;
    std::optional<TPieceRefusal> Refusal;
    std::optional<TFileError> Error; // a read that failed
};

// Reads the header list and the index of the AVI file of `fileSize` bytes that `read` reads, in
// a few large reads (the file's first 64 KiB, the index in blocks of 4 MiB): "idx1" (offsets
// from the "movi" list or from the file's start, whichever the first entry's chunk shows), or
// the "indx" super indexes and their "ix##" standard indexes where every stream has one (an
// OpenDML file's "idx1" covers its first part only). Each chunk the index names must lie within
// the file; a chunk's code names its stream. Index entries of no stream ("rec " lists, "JUNK")
// are left out.
TPieceIndexReading ReadPieceIndex(const TPieceReadAt& read, std::uint64_t fileSize);

} // namespace fourmend
