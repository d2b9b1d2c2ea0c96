// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fourmend::testing {

// An AVI file's structure as a strict reader finds it, for the join's tests: the RIFF parts and
// lists nest and fill the file, every index entry names a chunk of the movie data by its place,
// code and size, and every chunk is indexed once. Reads only headers and indexes, so a file of
// many GiB that exists only as a description can be checked too.

struct TCheckedChunk {
    std::uint64_t Offset = 0; // its header's
    std::string Code;
    std::uint32_t Size = 0;
    bool KeyFrame = false; // as its index says
};

struct TCheckedStream {
    std::string Type;    // "vids", "auds"
    std::string Handler; // the stream header's handler code
    std::uint32_t Length = 0;
    std::uint32_t SuggestedBufferSize = 0;
    std::uint32_t SampleSize = 0;
};

struct TCheckedAvi {
    // What a strict reader objects to, in words; none for a sound file.
    std::vector<std::string> Problems;
    // Each RIFF chunk's bytes, its header counted.
    std::vector<std::uint64_t> PartSizes;
    bool OpenDml = false; // has super indexes
    std::uint32_t MainFlags = 0;
    std::uint32_t TotalFrames = 0;               // the main header's
    std::optional<std::uint32_t> ExtendedFrames; // "dmlh"'s
    std::uint32_t SuggestedBufferSize = 0;
    std::vector<TCheckedStream> Streams;
    std::vector<TCheckedChunk> Chunks; // the streams' chunks in file order
    std::size_t OldIndexEntries = 0;   // "idx1"'s
    std::size_t StandardIndexes = 0;   // "ix##" chunks
};

// Reads `bytes.size()` bytes at `offset`.
using TStructureReadAt = std::function<void(std::uint64_t offset, std::span<std::uint8_t> bytes)>;

TCheckedAvi CheckAviStructure(const TStructureReadAt& read, std::uint64_t size);
TCheckedAvi CheckAviStructure(std::span<const std::uint8_t> file);

} // namespace fourmend::testing
