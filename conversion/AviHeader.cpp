// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviHeader.h"

#include <algorithm>
#include <optional>

namespace fourmend {

namespace {

// A chunk's four-character code as the little-endian word it is stored as.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[3])) << 24;
}

constexpr std::uint32_t Riff = FourCC("RIFF");
constexpr std::uint32_t AviForm = FourCC("AVI ");
constexpr std::uint32_t List = FourCC("LIST");
constexpr std::uint32_t HeaderList = FourCC("hdrl");
constexpr std::uint32_t StreamList = FourCC("strl");
constexpr std::uint32_t MovieList = FourCC("movi");
constexpr std::uint32_t StreamHeader = FourCC("strh");
constexpr std::uint32_t VideoStream = FourCC("vids");

// Every chunk starts with its code and the size of its data; a list's data starts with its type.
constexpr std::uint64_t ChunkHeaderSize = 8;
// The stream header's type and handler code, the first two fields of its data.
constexpr std::uint64_t StreamTypeAndHandlerSize = 8;

struct TChunk {
    std::uint32_t Id = 0;
    std::uint32_t Size = 0;
    std::uint64_t Data = 0; // where its data begins
    std::uint64_t End = 0;  // where its data ends, padding left out
    // Where the next chunk begins: data sizes are padded to even.
    std::uint64_t Next() const { return End + (Size & 1U); }
};

class THeaderWalk {
public:
    THeaderWalk(std::span<const std::uint8_t> head, std::uint64_t fileSize)
        : Head(head), FileSize(fileSize) {}

    TAviHeaderScan Scan() {
        if (FileSize < 12 && Head.size() < 12) {
            return {.Kind = TAviHeaderKind::ahNotAvi};
        }
        if (!Have(12)) {
            return *Stop;
        }
        if (Word(0) != Riff || Word(8) != AviForm) {
            return {.Kind = TAviHeaderKind::ahNotAvi};
        }
        // The first RIFF chunk bounds the header: within it and within the file.
        const std::uint64_t bound = std::min<std::uint64_t>(ChunkHeaderSize + Word(4), FileSize);
        for (std::uint64_t at = 12; at + ChunkHeaderSize <= bound;) {
            const auto chunk = ChunkAt(at, bound);
            if (!chunk) {
                return *Stop;
            }
            if (chunk->Id == List) {
                const auto type = ListType(*chunk);
                if (!type) {
                    return *Stop;
                }
                if (*type == HeaderList) {
                    Wanted = chunk->End;
                    return ScanHeaderList(*chunk);
                }
                if (*type == MovieList) {
                    break;
                }
            }
            at = chunk->Next();
        }
        // The movie data, or the end of the file, came before any header list.
        return {.Kind = TAviHeaderKind::ahDamaged};
    }

private:
    std::span<const std::uint8_t> Head;
    std::uint64_t FileSize;
    // How far the bytes of the list at hand go, to be read at once when more are needed.
    std::uint64_t Wanted = 0;
    // Why the walk cannot go on: a damaged header, or more bytes to read first.
    std::optional<TAviHeaderScan> Stop;

    // Whether the first `end` bytes of the file are at hand; if not, Stop says why.
    bool Have(std::uint64_t end) {
        if (end <= Head.size()) {
            return true;
        }
        if (end > FileSize || end > MaxHeaderBytes) {
            Stop = TAviHeaderScan{.Kind = TAviHeaderKind::ahDamaged};
            return false;
        }
        // At least twice as much as before, so that a file is read in a few steps at most.
        const std::uint64_t more =
            std::max({end, Wanted, 2 * static_cast<std::uint64_t>(Head.size())});
        Stop = TAviHeaderScan{.Kind = TAviHeaderKind::ahNeedMore,
                              .BytesNeeded = std::min({more, FileSize, MaxHeaderBytes})};
        return false;
    }

    std::uint32_t Word(std::uint64_t at) const {
        return static_cast<std::uint32_t>(Head[at]) |
               static_cast<std::uint32_t>(Head[at + 1]) << 8 |
               static_cast<std::uint32_t>(Head[at + 2]) << 16 |
               static_cast<std::uint32_t>(Head[at + 3]) << 24;
    }

    // The chunk at `at`, which must end by `end`, the end of the chunk holding it.
    std::optional<TChunk> ChunkAt(std::uint64_t at, std::uint64_t end) {
        if (!Have(at + ChunkHeaderSize)) {
            return std::nullopt;
        }
        TChunk chunk{.Id = Word(at), .Size = Word(at + 4), .Data = at + ChunkHeaderSize};
        chunk.End = chunk.Data + chunk.Size;
        if (chunk.End > end) {
            Stop = TAviHeaderScan{.Kind = TAviHeaderKind::ahDamaged};
            return std::nullopt;
        }
        return chunk;
    }

    std::optional<std::uint32_t> ListType(const TChunk& list) {
        if (list.Size < 4) {
            Stop = TAviHeaderScan{.Kind = TAviHeaderKind::ahDamaged};
            return std::nullopt;
        }
        if (!Have(list.Data + 4)) {
            return std::nullopt;
        }
        return Word(list.Data);
    }

    TAviHeaderScan ScanHeaderList(const TChunk& headerList) {
        for (std::uint64_t at = headerList.Data + 4; at + ChunkHeaderSize <= headerList.End;) {
            const auto chunk = ChunkAt(at, headerList.End);
            if (!chunk) {
                return *Stop;
            }
            if (chunk->Id == List) {
                const auto type = ListType(*chunk);
                if (!type) {
                    return *Stop;
                }
                if (*type == StreamList) {
                    if (auto found = ScanStreamList(*chunk)) {
                        return *found;
                    }
                }
            }
            at = chunk->Next();
        }
        return {.Kind = TAviHeaderKind::ahNoVideoStream};
    }

    // The code's place when the list's stream header is a video stream's; nothing when it is
    // another stream's, or the list has none.
    std::optional<TAviHeaderScan> ScanStreamList(const TChunk& streamList) {
        for (std::uint64_t at = streamList.Data + 4; at + ChunkHeaderSize <= streamList.End;) {
            const auto chunk = ChunkAt(at, streamList.End);
            if (!chunk) {
                return Stop;
            }
            if (chunk->Id == StreamHeader) {
                if (chunk->Size < StreamTypeAndHandlerSize) {
                    return TAviHeaderScan{.Kind = TAviHeaderKind::ahDamaged};
                }
                if (!Have(chunk->Data + StreamTypeAndHandlerSize)) {
                    return Stop;
                }
                if (Word(chunk->Data) != VideoStream) {
                    return std::nullopt;
                }
                return TAviHeaderScan{.Kind = TAviHeaderKind::ahCode,
                                      .CodeOffset = chunk->Data + 4};
            }
            at = chunk->Next();
        }
        return std::nullopt;
    }
};

} // namespace

TAviHeaderScan ScanAviHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    return THeaderWalk(head, fileSize).Scan();
}

} // namespace fourmend
