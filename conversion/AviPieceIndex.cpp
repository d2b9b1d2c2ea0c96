// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviPieceIndex.h"

#include "AviHeader.h"
#include "RiffBytes.h"

#include <algorithm>
#include <utility>

namespace fourmend {

namespace {

using namespace riff;

// The file's first bytes, read at once: the header list of nearly every file and often the
// "movi" list's header.
constexpr std::uint64_t FirstRead = 64 * 1024;
// The most bytes an index is read in at a time; an index of that many entries is read in one go.
constexpr std::uint64_t IndexReadBlock = 4 * 1024 * 1024;
// The largest chunk a standard index can name: its size's top bit is the keyframe flag.
constexpr std::uint32_t MaxChunkSize = 0x7FFFFFFF;

constexpr std::uint32_t KeyFrameFlag = 0x10;         // "idx1": AVIIF_KEYFRAME
constexpr std::uint32_t NotKeyFrameBit = 0x80000000; // "ix##": the size's top bit
constexpr std::uint8_t IndexOfIndexes = 0;
constexpr std::uint8_t IndexOfChunks = 1;

// A join holds every chunk's entry of every piece: kept to 16 bytes each.
static_assert(sizeof(TPieceChunk) <= 16);

// Whether `count` bytes at `offset` lie within the first `size`, whatever a damaged index says.
bool Within(std::uint64_t offset, std::uint64_t count, std::uint64_t size) {
    return offset <= size && count <= size - offset;
}

// Where a chunk lies in the file: its header's offset and its data's size.
struct TPlace {
    std::uint64_t Offset = 0;
    std::uint32_t Size = 0;
    std::uint64_t End() const { return Offset + 8 + Size; }
};

// Why the reading stopped: a refusal or a failed read.
struct TStop {
    std::optional<TPieceRefusal> Refusal;
    std::optional<TFileError> Error;
};

struct TStreamIndex {
    std::vector<std::uint8_t> SuperIndex; // the "indx" chunk's data, when the stream list has one
};

class TIndexReader {
public:
    TIndexReader(const TPieceReadAt& read, std::uint64_t fileSize)
        : Read(read), FileSize(fileSize) {}

    TPieceIndexReading Run();

private:
    const TPieceReadAt& Read;
    std::uint64_t FileSize;
    std::vector<std::uint8_t> Head;
    std::optional<TStop> Stopped;
    TPieceIndex Index;
    std::vector<TStreamIndex> StreamIndexes;

    void Refuse(TPieceRefusal refusal) {
        if (!Stopped) {
            Stopped = TStop{refusal, std::nullopt};
        }
    }

    // The `count` bytes at `offset`, from the first read where it holds them; none after a
    // failure, which is kept.
    std::optional<std::vector<std::uint8_t>> BytesAt(std::uint64_t offset, std::uint64_t count) {
        if (!Within(offset, count, FileSize)) {
            Refuse(TPieceRefusal::prDamaged);
            return std::nullopt;
        }
        if (Within(offset, count, Head.size())) {
            return std::vector<std::uint8_t>(Head.begin() + static_cast<std::ptrdiff_t>(offset),
                                             Head.begin() +
                                                 static_cast<std::ptrdiff_t>(offset + count));
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        if (auto error = Read(offset, bytes)) {
            Stopped = TStop{std::nullopt, std::move(*error)};
            return std::nullopt;
        }
        return bytes;
    }

    // Calls `each` with the offset of every chunk of `list` and the chunk's data, in order.
    // False where a chunk runs past the list's end, which refuses the piece as damaged, or where
    // `each` returns false.
    template <typename TEach> bool ForEachChunk(std::span<const std::uint8_t> list, TEach each) {
        for (std::size_t at = 0; at + 8 <= list.size();) {
            const std::uint32_t size = Word32(list, at + 4);
            if (at + 8 + size > list.size()) {
                Refuse(TPieceRefusal::prDamaged);
                return false;
            }
            if (!each(at, list.subspan(at + 8, size))) {
                return false;
            }
            at += static_cast<std::size_t>(ChunkBytes(size));
        }
        return true;
    }

    bool ReadHeaderList(std::span<const std::uint8_t> list);
    bool ReadStreamList(std::span<const std::uint8_t> list);
    bool ReadOldIndex(const TPlace& index, std::uint64_t moviCode);
    bool ReadOpenDmlIndexes();
    bool ReadStandardIndex(std::span<const std::uint8_t> index, std::uint8_t stream,
                           std::vector<TPieceChunk>& chunks);
    bool AddChunk(std::vector<TPieceChunk>& chunks, std::uint64_t offset, std::uint32_t size,
                  std::uint8_t stream, bool keyFrame, std::span<const std::uint8_t> code);
};

TPieceIndexReading TIndexReader::Run() {
    if (FileSize < 12) {
        return {std::nullopt, TPieceRefusal::prNotAvi, std::nullopt};
    }
    Head.resize(static_cast<std::size_t>(std::min(FileSize, FirstRead)));
    if (auto error = Read(0, Head)) {
        return {std::nullopt, std::nullopt, std::move(*error)};
    }
    if (!IsCode(Head, 0, "RIFF") || !IsCode(Head, 8, "AVI ")) {
        return {std::nullopt, TPieceRefusal::prNotAvi, std::nullopt};
    }
    // The first RIFF chunk's own chunks. Its size may say less than the file holds (OpenDML goes
    // on with "RIFF AVIX" parts) or more (a copy that broke off): its chunks are what counts.
    const std::uint64_t riffEnd = std::min<std::uint64_t>(8 + Word32(Head, 4), FileSize);
    std::optional<TPlace> headerList;
    std::optional<TPlace> movie;
    std::optional<TPlace> oldIndex;
    for (std::uint64_t at = 12; at + 8 <= riffEnd && !Stopped;) {
        const auto header = BytesAt(at, std::min<std::uint64_t>(12, riffEnd - at));
        if (!header) {
            break;
        }
        const TPlace place{at, Word32(*header, 4)};
        if (place.End() > FileSize) {
            Refuse(TPieceRefusal::prDamaged);
            break;
        }
        const bool list = IsCode(*header, 0, "LIST") && place.Size >= 4 && header->size() >= 12;
        if (list && IsCode(*header, 8, "hdrl") && !headerList) {
            headerList = place;
        } else if (list && IsCode(*header, 8, "movi") && !movie) {
            movie = place;
        } else if (IsCode(*header, 0, "idx1") && !oldIndex) {
            oldIndex = place;
        }
        at = place.End() + (place.Size & 1);
    }
    if (!Stopped && (!headerList || !movie)) {
        Refuse(TPieceRefusal::prDamaged);
    }
    if (!Stopped && headerList->Size > MaxHeaderBytes) {
        Refuse(TPieceRefusal::prDamaged);
    }
    if (!Stopped) {
        if (const auto list = BytesAt(headerList->Offset + 12, headerList->Size - 4)) {
            ReadHeaderList(*list);
        }
    }
    if (!Stopped) {
        const bool anySuper = std::any_of(StreamIndexes.begin(), StreamIndexes.end(),
                                          [](const auto& s) { return !s.SuperIndex.empty(); });
        const bool allSuper = std::all_of(StreamIndexes.begin(), StreamIndexes.end(),
                                          [](const auto& s) { return !s.SuperIndex.empty(); });
        // "idx1" of an OpenDML file covers its first part only: the super indexes cover all.
        if (anySuper && (allSuper || !oldIndex)) {
            Index.OpenDml = true;
            ReadOpenDmlIndexes();
        } else if (oldIndex) {
            ReadOldIndex(*oldIndex, movie->Offset + 8);
        } else {
            Refuse(TPieceRefusal::prNoIndex);
        }
    }
    if (Stopped) {
        return {std::nullopt, Stopped->Refusal, Stopped->Error};
    }
    return {std::move(Index), std::nullopt, std::nullopt};
}

bool TIndexReader::ReadHeaderList(std::span<const std::uint8_t> list) {
    bool mainHeader = false;
    const bool read = ForEachChunk(list, [&](std::size_t at, std::span<const std::uint8_t> data) {
        if (IsCode(list, at, "avih") && !mainHeader) {
            if (data.size() < 56) {
                Refuse(TPieceRefusal::prDamaged);
                return false;
            }
            Index.MainHeader.assign(data.begin(), data.end());
            mainHeader = true;
        } else if (IsCode(list, at, "LIST") && data.size() >= 4 && IsCode(data, 0, "strl")) {
            return ReadStreamList(data.subspan(4));
        }
        return true;
    });
    if (!read) {
        return false;
    }
    if (!mainHeader) {
        Refuse(TPieceRefusal::prDamaged);
        return false;
    }
    if (std::none_of(Index.Streams.begin(), Index.Streams.end(),
                     [](const auto& s) { return s.Kind == TStreamKind::skVideo; })) {
        Refuse(TPieceRefusal::prNoVideoStream);
        return false;
    }
    return true;
}

bool TIndexReader::ReadStreamList(std::span<const std::uint8_t> list) {
    TPieceStream stream;
    TStreamIndex index;
    const bool read = ForEachChunk(list, [&](std::size_t at, std::span<const std::uint8_t> data) {
        if (IsCode(list, at, "strh")) {
            stream.Header.assign(data.begin(), data.end());
        } else if (IsCode(list, at, "strf")) {
            stream.Format.assign(data.begin(), data.end());
        } else if (IsCode(list, at, "indx")) {
            index.SuperIndex.assign(data.begin(), data.end());
        } else if (!IsCode(list, at, "JUNK")) {
            // Kept whole, with the pad byte an odd size takes where the list ends without it.
            const std::size_t whole = static_cast<std::size_t>(ChunkBytes(data.size()));
            const auto chunk = list.subspan(at, std::min(whole, list.size() - at));
            stream.MoreChunks.insert(stream.MoreChunks.end(), chunk.begin(), chunk.end());
            if (chunk.size() < whole) {
                stream.MoreChunks.push_back(0);
            }
        }
        return true;
    });
    if (!read) {
        return false;
    }
    // The stream header holds at least the lengths and sample size a join sets.
    if (stream.Header.size() < 48) {
        Refuse(TPieceRefusal::prDamaged);
        return false;
    }
    if (IsCode(stream.Header, 0, "vids")) {
        stream.Kind = TStreamKind::skVideo;
    } else if (IsCode(stream.Header, 0, "auds")) {
        stream.Kind = TStreamKind::skAudio;
    }
    Index.Streams.push_back(std::move(stream));
    StreamIndexes.push_back(std::move(index));
    return true;
}

bool TIndexReader::AddChunk(std::vector<TPieceChunk>& chunks, std::uint64_t offset,
                            std::uint32_t size, std::uint8_t stream, bool keyFrame,
                            std::span<const std::uint8_t> code) {
    if (size > MaxChunkSize || !Within(offset, 8 + std::uint64_t{size}, FileSize) ||
        stream >= Index.Streams.size()) {
        Refuse(TPieceRefusal::prDamaged);
        return false;
    }
    chunks.push_back(
        {offset, size, stream, keyFrame, {static_cast<char>(code[2]), static_cast<char>(code[3])}});
    return true;
}

bool TIndexReader::ReadOldIndex(const TPlace& index, std::uint64_t moviCode) {
    const std::uint64_t entries = index.Size / 16;
    Index.Chunks.reserve(static_cast<std::size_t>(entries));
    // Offsets count from the "movi" list's code or from the file's start: the first entry of a
    // stream's chunk shows which, as its chunk's header lies there.
    std::optional<std::uint64_t> base;
    const std::uint64_t perRead = IndexReadBlock / 16;
    for (std::uint64_t first = 0; first < entries; first += perRead) {
        const std::uint64_t count = std::min(perRead, entries - first);
        const auto block = BytesAt(index.Offset + 8 + first * 16, count * 16);
        if (!block) {
            return false;
        }
        for (std::size_t at = 0; at < block->size(); at += 16) {
            // Entries of "rec " lists, "JUNK", standard indexes ("00ix") and the like name no
            // stream's data.
            if (!IsStreamCode(*block, at) || ((*block)[at + 2] == 'i' && (*block)[at + 3] == 'x')) {
                continue;
            }
            const std::uint32_t offset = Word32(*block, at + 8);
            const std::uint32_t size = Word32(*block, at + 12);
            if (!base) {
                for (const std::uint64_t candidate : {moviCode, std::uint64_t{0}}) {
                    if (!Within(candidate + offset, 8, FileSize)) {
                        continue;
                    }
                    const auto header = BytesAt(candidate + offset, 8);
                    if (!header) {
                        return false;
                    }
                    // The chunk there is of the entry's stream, or of its size: writers differ
                    // on the code's last two characters.
                    if (((*header)[0] == (*block)[at] && (*header)[1] == (*block)[at + 1]) ||
                        Word32(*header, 4) == size) {
                        base = candidate;
                        break;
                    }
                }
                if (!base) {
                    Refuse(TPieceRefusal::prDamaged);
                    return false;
                }
            }
            if (!AddChunk(Index.Chunks, *base + offset, size,
                          static_cast<std::uint8_t>(StreamOfCode(*block, at)),
                          (Word32(*block, at + 4) & KeyFrameFlag) != 0,
                          std::span(*block).subspan(at, 4))) {
                return false;
            }
        }
    }
    return true;
}

bool TIndexReader::ReadStandardIndex(std::span<const std::uint8_t> index, std::uint8_t stream,
                                     std::vector<TPieceChunk>& chunks) {
    if (index.size() < 24) {
        Refuse(TPieceRefusal::prDamaged);
        return false;
    }
    const std::uint16_t longsPerEntry = Word16(index, 0);
    const std::uint64_t entries = Word32(index, 4);
    const std::uint64_t base = Word64(index, 12);
    const std::size_t stride = std::size_t{4} * longsPerEntry;
    if (index[3] != IndexOfChunks || longsPerEntry < 2 || 24 + entries * stride > index.size()) {
        Refuse(TPieceRefusal::prDamaged);
        return false;
    }
    chunks.reserve(chunks.size() + static_cast<std::size_t>(entries));
    for (std::size_t at = 24; at < 24 + entries * stride; at += stride) {
        // Entries name the chunk's data, 8 bytes past its header.
        const std::uint64_t data = base + Word32(index, at);
        const std::uint32_t size = Word32(index, at + 4);
        if (data < base || data < 8 ||
            !AddChunk(chunks, data - 8, size & ~NotKeyFrameBit, stream,
                      (size & NotKeyFrameBit) == 0, index.subspan(8, 4))) {
            Refuse(TPieceRefusal::prDamaged);
            return false;
        }
    }
    return true;
}

bool TIndexReader::ReadOpenDmlIndexes() {
    std::vector<std::vector<TPieceChunk>> streams(StreamIndexes.size());
    for (std::size_t stream = 0; stream < StreamIndexes.size(); ++stream) {
        const auto& super = StreamIndexes[stream].SuperIndex;
        if (super.empty()) {
            continue;
        }
        const auto number = static_cast<std::uint8_t>(std::min<std::size_t>(stream, 255));
        if (super.size() < 24) {
            Refuse(TPieceRefusal::prDamaged);
            return false;
        }
        // A stream list's index may name the chunks itself.
        if (super[3] == IndexOfChunks) {
            if (!ReadStandardIndex(super, number, streams[stream])) {
                return false;
            }
            continue;
        }
        const std::uint64_t entries = Word32(super, 4);
        if (super[3] != IndexOfIndexes || Word16(super, 0) != 4 ||
            24 + entries * 16 > super.size()) {
            Refuse(TPieceRefusal::prDamaged);
            return false;
        }
        for (std::size_t at = 24; at < 24 + entries * 16; at += 16) {
            const std::uint64_t offset = Word64(super, at);
            const std::uint64_t told = Word32(super, at + 8);
            // The whole standard index in one read where the entry gives its size, as it
            // should; else its header first, then as many bytes as its entries take.
            auto chunk = BytesAt(offset, std::clamp<std::uint64_t>(told, 32, IndexReadBlock));
            if (!chunk) {
                return false;
            }
            const std::uint64_t whole = 8 + std::uint64_t{Word32(*chunk, 4)};
            const std::uint64_t needed = std::min<std::uint64_t>(
                whole, 32 + std::uint64_t{Word32(*chunk, 12)} * 4 * Word16(*chunk, 8));
            if (needed > chunk->size()) {
                chunk = BytesAt(offset, needed);
                if (!chunk) {
                    return false;
                }
            }
            const auto index = std::span(*chunk).first(
                static_cast<std::size_t>(std::min<std::uint64_t>(whole, chunk->size())));
            if (!ReadStandardIndex(index.subspan(8), number, streams[stream])) {
                return false;
            }
        }
    }
    // The streams' chunks merged in file order, each stream's in its index's order.
    std::size_t total = 0;
    for (const auto& chunks : streams) {
        total += chunks.size();
    }
    Index.Chunks.reserve(total);
    std::vector<std::size_t> next(streams.size(), 0);
    while (Index.Chunks.size() < total) {
        std::size_t earliest = streams.size();
        for (std::size_t stream = 0; stream < streams.size(); ++stream) {
            if (next[stream] < streams[stream].size() &&
                (earliest == streams.size() ||
                 streams[stream][next[stream]].Offset < streams[earliest][next[earliest]].Offset)) {
                earliest = stream;
            }
        }
        Index.Chunks.push_back(streams[earliest][next[earliest]++]);
    }
    return true;
}

} // namespace

TPieceIndexReading ReadPieceIndex(const TPieceReadAt& read, std::uint64_t fileSize) {
    return TIndexReader(read, fileSize).Run();
}

} // namespace fourmend
