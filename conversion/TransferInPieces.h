// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace fourmend {

// One call that moves bytes at an offset, as a platform makes it: the count of bytes it moved
// (0 when it moved none), or the error it failed with.
using TPieceWriter = std::function<TFileResult<std::size_t>(std::uint64_t offset,
                                                            std::span<const std::uint8_t> bytes)>;
using TPieceReader =
    std::function<TFileResult<std::size_t>(std::uint64_t offset, std::span<std::uint8_t> buffer)>;

// Writes all of `bytes` at `offset` through `writePiece`. A system may move fewer bytes than
// asked, so the rest is written on from where the last call stopped; a failed call fails the
// write with its error, and a call that moves nothing with "Disk full".
TFileStatus WriteInPieces(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                          const TPieceWriter& writePiece);

// Reads all of `buffer` from `offset` through `readPiece`. A system may give fewer bytes than
// asked before the file ends, so the rest is read on from where the last call stopped; a failed
// call fails the read with its error, and a call that reads nothing has met the end of the file:
// "Read beyond end of file".
TFileStatus ReadInPieces(std::uint64_t offset, std::span<std::uint8_t> buffer,
                         const TPieceReader& readPiece);

} // namespace fourmend
