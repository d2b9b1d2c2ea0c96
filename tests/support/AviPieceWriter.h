// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviPieceIndex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fourmend::testing {

// Whole AVI files as recorders and editors write them, for the join's tests: a header list, the
// movie data in the chunks' order and an index, "idx1" or OpenDML's, written from start to end
// into a byte vector or straight to a file in large blocks.

// One chunk of the movie data: a video frame or a piece of the sound.
struct TPieceChunkShape {
    bool Audio = false;
    std::uint32_t Size = 0;
    bool KeyFrame = true;
};

// The sound stream: PCM by default. Fields left 0 are PCM's: the block of one sample of every
// channel, its bytes a second, and a stream header counting blocks.
struct TPieceAudioShape {
    std::uint16_t FormatTag = 1;
    std::uint16_t Channels = 1;
    std::uint32_t SampleRate = 8000;
    std::uint16_t BitsPerSample = 16;
    std::uint16_t BlockAlign = 0;
    std::uint32_t BytesPerSecond = 0;
    // The stream header's scale, rate and sample size; for sound in frames of their own (MP3),
    // sample size 0 and scale / rate a frame's seconds.
    std::uint32_t Scale = 0;
    std::uint32_t Rate = 0;
    std::optional<std::uint32_t> SampleSize;
};

enum class TPieceIndexKind {
    ikRelative,      // "idx1", offsets from the "movi" list's code
    ikAbsolute,      // "idx1", offsets from the file's start
    ikOpenDml,       // "indx" super indexes and "ix##" standard indexes, no "idx1"
    ikOpenDmlAndOld, // both, "idx1" for the first RIFF part, as ffmpeg writes large files
    ikNone,
};

struct TAviPieceShape {
    std::string Code = "DIV3"; // the video stream header's handler and the bitmap's compression
    std::int32_t Width = 176;
    std::int32_t Height = 144;
    std::uint32_t Rate = 25;
    std::uint32_t Scale = 1;
    std::optional<TPieceAudioShape> Audio;
    bool AudioFirst = false; // the sound's stream list before the video's
    std::vector<TPieceChunkShape> Chunks;
    TPieceIndexKind Index = TPieceIndexKind::ikRelative;
    // OpenDML: the chunks a RIFF part holds at most; 0 puts all in the first.
    std::size_t ChunksPerPart = 0;
    // A "JUNK" chunk at the start of the movie data, as some writers leave for alignment.
    bool JunkInMovie = false;
    // Fills the data of the file's `chunk`-th chunk; by default a pattern of the chunk's number.
    std::function<void(std::size_t chunk, std::span<std::uint8_t> data)> Content;
};

// `frames` video frames of `frameSize` bytes, every `keyEvery`-th a keyframe (the first always),
// each followed by a chunk of `audioSize` bytes of sound when that is not 0.
std::vector<TPieceChunkShape> FrameChunks(std::size_t frames, std::uint32_t frameSize,
                                          std::size_t keyEvery = 1, std::uint32_t audioSize = 0);

// What was written: the file's size and its chunks, as ReadPieceIndex is to find them.
struct TWrittenPiece {
    std::uint64_t Size = 0;
    std::vector<TPieceChunk> Chunks;
};

using TByteOutput = std::function<void(std::span<const std::uint8_t>)>;

TWrittenPiece WriteAviPiece(const TAviPieceShape& shape, const TByteOutput& output);
std::vector<std::uint8_t> AviPieceBytes(const TAviPieceShape& shape);
// Writes the file at `path` in blocks of a few MB; throws when it cannot.
TWrittenPiece WriteAviPieceFile(const TAviPieceShape& shape, const std::string& path);

} // namespace fourmend::testing
