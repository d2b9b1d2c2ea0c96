// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TransferInPieces.h"

#include <algorithm>

namespace fourmend {

namespace {

// Moves all of `bytes` at `offset` a piece at a time; a piece of nothing fails with the table's
// error `nothingMoved`. A count beyond what was asked counts as all of it.
template <typename TByte, typename TMovePiece>
TFileStatus MoveInPieces(std::uint64_t offset, std::span<TByte> bytes, const TMovePiece& movePiece,
                         int nothingMoved) {
    while (!bytes.empty()) {
        const TFileResult<std::size_t> moved = movePiece(offset, bytes);
        if (!moved) {
            return moved.Error();
        }
        if (*moved == 0) {
            return TFileError::FromTable(nothingMoved);
        }
        const std::size_t count = std::min(*moved, bytes.size());
        offset += count;
        bytes = bytes.subspan(count);
    }
    return std::nullopt;
}

} // namespace

TFileStatus WriteInPieces(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                          const TPieceWriter& writePiece) {
    return MoveInPieces(offset, bytes, writePiece, ecDiskFull);
}

TFileStatus ReadInPieces(std::uint64_t offset, std::span<std::uint8_t> buffer,
                         const TPieceReader& readPiece) {
    return MoveInPieces(offset, buffer, readPiece, ecReadBeyondEndOfFile);
}

} // namespace fourmend
