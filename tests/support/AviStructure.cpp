// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviStructure.h"

#include "RiffBytes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace fourmend::testing {

namespace {

using namespace riff;
using TBytes = std::vector<std::uint8_t>;

// Checks an AVI file's structure through reads at given offsets and gathers what it finds, with
// every fault as a line of text. One walk over the RIFF parts collects the streams, the movie
// chunks by offset and the raw indexes. Only then are the index entries looked up among the
// chunks, because a super index in the header names places further on in the file. At the end, the
// number of times each chunk was named is compared with the indexes the file has.
std::string CodeText(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at), 4);
}

class TChecker {
public:
    TChecker(const TStructureReadAt& read, std::uint64_t size) : Read(read), Size(size) {}

    TCheckedAvi Run();

private:
    // Held by reference, so the callable has to outlive the checker.
    const TStructureReadAt& Read;
    std::uint64_t Size;
    TCheckedAvi Avi;
    // From the offset of a chunk's header to its place in Avi.Chunks, the key by which both kinds
    // of index are resolved.
    std::unordered_map<std::uint64_t, std::size_t> ChunkAt;
    std::unordered_map<std::uint64_t, std::uint32_t> IndexChunkAt; // "ix##" chunks and sizes
    // One entry for each stream in Avi.Streams, empty where the stream has no "indx".
    std::vector<TBytes> SuperIndexes;
    TBytes OldIndex;
    // Offset of the "movi" code in the first RIFF part, from which "idx1" offsets count.
    std::uint64_t MovieCode = 0;
    std::vector<int> Indexed; // how many indexes name each chunk

    TBytes Bytes(std::uint64_t offset, std::uint64_t count) {
        TBytes bytes(static_cast<std::size_t>(count));
        Read(offset, bytes);
        return bytes;
    }

    void Problem(std::string text) { Avi.Problems.push_back(std::move(text)); }

    void WalkHeaderList(const TBytes& list);
    void WalkMovie(std::uint64_t from, std::uint64_t end);
    void CheckOldIndex();
    void CheckOpenDml();
    void NameChunk(std::uint64_t header, const std::string& code, std::uint32_t size, bool key,
                   const std::string& index);
};

// Faults in the outer layout end the walk they occur in, since the next header can't be found
// without a sound size; the indexes are still checked against the chunks found so far.
TCheckedAvi TChecker::Run() {
    std::uint64_t at = 0;
    while (at < Size) {
        if (at + 12 > Size) {
            Problem("bytes after the last RIFF chunk");
            break;
        }
        const TBytes header = Bytes(at, 12);
        const std::uint64_t end = at + 8 + Word32(header, 4);
        const std::string form = Avi.PartSizes.empty() ? "AVI " : "AVIX";
        if (!IsCode(header, 0, "RIFF") || CodeText(header, 8) != form) {
            Problem("no RIFF " + form + " at " + std::to_string(at));
            break;
        }
        if (end > Size) {
            Problem("RIFF part at " + std::to_string(at) + " runs past the file");
            break;
        }
        // Read before this part's size is stored, as the list being empty is what marks the first
        // part.
        const bool first = Avi.PartSizes.empty();
        Avi.PartSizes.push_back(end - at);
        for (std::uint64_t inner = at + 12; inner < end;) {
            if (inner + 8 > end) {
                Problem("a chunk header runs past its RIFF part");
                break;
            }
            // Twelve bytes take in a list's type as well; a chunk at the very end of the part may
            // have only eight left.
            const TBytes chunk = Bytes(inner, std::min<std::uint64_t>(12, end - inner));
            const std::uint32_t size = Word32(chunk, 4);
            // Data of odd size is followed by a pad byte: 37 bytes put the next header 46 further
            // on. The bounds test below leaves the pad out, so a part may end without it.
            const std::uint64_t next = inner + 8 + size + (size & 1);
            if (inner + 8 + size > end) {
                Problem(CodeText(chunk, 0) + " runs past its RIFF part");
                break;
            }
            const bool list = IsCode(chunk, 0, "LIST") && chunk.size() >= 12;
            if (first && list && IsCode(chunk, 8, "hdrl")) {
                // Skips the list's code, size and type; the size counts the type's four bytes,
                // hence the subtraction.
                WalkHeaderList(Bytes(inner + 12, size - 4));
            } else if (list && IsCode(chunk, 8, "movi")) {
                if (first) {
                    MovieCode = inner + 8;
                }
                WalkMovie(inner + 12, inner + 8 + size);
            } else if (first && IsCode(chunk, 0, "idx1")) {
                OldIndex = Bytes(inner + 8, size);
            } else if (!first) {
                Problem("a RIFF AVIX part holds " + CodeText(chunk, 0));
            }
            inner = next;
        }
        at = end + (end & 1);
    }
    // Sized only now that the walk has found all chunks, and before NameChunk counts into it.
    Indexed.assign(Avi.Chunks.size(), 0);
    if (!OldIndex.empty()) {
        CheckOldIndex();
    }
    if (Avi.OpenDml) {
        CheckOpenDml();
    }
    // With both indexes, a chunk of the first part must be named twice and one of a later part
    // once, as "idx1" covers the first part only. This also catches entries given twice, and
    // chunks listed by an "ix##" chunk that no super index names.
    for (std::size_t chunk = 0; chunk < Avi.Chunks.size(); ++chunk) {
        // The first part starts at offset 0, so its size is also its end.
        const bool firstPart = Avi.Chunks[chunk].Offset < Avi.PartSizes.front();
        const int expected = (Avi.OpenDml ? 1 : 0) + (!OldIndex.empty() && firstPart ? 1 : 0);
        if (Indexed[chunk] != expected) {
            Problem("chunk at " + std::to_string(Avi.Chunks[chunk].Offset) + " indexed " +
                    std::to_string(Indexed[chunk]) + " times, not " + std::to_string(expected));
        }
    }
    // A member is not moved from implicitly; the move leaves the checker spent, so Run is for one
    // call.
    return std::move(Avi);
}

void TChecker::WalkHeaderList(const TBytes& list) {
    for (std::size_t at = 0; at + 8 <= list.size();) {
        const std::uint32_t size = Word32(list, at + 4);
        if (at + 8 + size > list.size()) {
            Problem("a header chunk runs past the header list");
            return;
        }
        const std::span data = std::span(list).subspan(at + 8, size);
        if (IsCode(list, at, "avih") && size >= 56) {
            Avi.MainFlags = Word32(data, 12);
            Avi.TotalFrames = Word32(data, 16);
            Avi.SuggestedBufferSize = Word32(data, 28);
        } else if (IsCode(list, at, "LIST") && IsCode(data, 0, "strl")) {
            TCheckedStream stream;
            TBytes super;
            // Past the "strl" type, where the stream's own chunks begin.
            const auto items = data.subspan(4);
            for (std::size_t in = 0; in + 8 <= items.size();) {
                const std::uint32_t itemSize = Word32(items, in + 4);
                if (in + 8 + itemSize > items.size()) {
                    Problem("a chunk runs past its stream list");
                    return;
                }
                const auto item = items.subspan(in + 8, itemSize);
                if (IsCode(items, in, "strh") && itemSize >= 48) {
                    stream.Type = CodeText(item, 0);
                    stream.Handler = CodeText(item, 4);
                    stream.Length = Word32(item, 32);
                    stream.SuggestedBufferSize = Word32(item, 36);
                    stream.SampleSize = Word32(item, 44);
                } else if (IsCode(items, in, "indx")) {
                    super.assign(item.begin(), item.end());
                    Avi.OpenDml = true;
                }
                in += 8 + itemSize + (itemSize & 1);
            }
            Avi.Streams.push_back(stream);
            // Pushed even when empty, to keep the numbering in step with the streams. In an
            // OpenDML file the empty one is then reported by CheckOpenDml.
            SuperIndexes.push_back(std::move(super));
        } else if (IsCode(list, at, "LIST") && IsCode(data, 0, "odml")) {
            if (size >= 16 && IsCode(data, 4, "dmlh")) {
                Avi.ExtendedFrames = Word32(data, 12);
            }
        }
        at += 8 + size + (size & 1);
    }
}

// Takes the chunks between two offsets in file order, going into "rec " lists by recursion so that
// their chunks join the same sequence. It stops at the first chunk that overruns the list.
void TChecker::WalkMovie(std::uint64_t from, std::uint64_t end) {
    for (std::uint64_t at = from; at < end;) {
        if (at + 8 > end) {
            Problem("a chunk header runs past its movie list");
            return;
        }
        const TBytes header = Bytes(at, std::min<std::uint64_t>(12, end - at));
        const std::uint32_t size = Word32(header, 4);
        if (at + 8 + size > end) {
            Problem("chunk " + CodeText(header, 0) + " at " + std::to_string(at) +
                    " runs past its movie list");
            return;
        }
        if (IsCode(header, 0, "LIST") && header.size() >= 12 && IsCode(header, 8, "rec ")) {
            WalkMovie(at + 12, at + 8 + size);
        } else if (header[0] == 'i' && header[1] == 'x') {
            // Only noted here; the content is read when a super index leads to it.
            IndexChunkAt[at] = size;
            ++Avi.StandardIndexes;
        } else if (IsStreamCode(header, 0)) {
            if (StreamOfCode(header, 0) >= Avi.Streams.size()) {
                Problem("chunk " + CodeText(header, 0) + " of no stream");
            }
            ChunkAt[at] = Avi.Chunks.size();
            // The keyframe flag stays false until an index entry sets it.
            Avi.Chunks.push_back({at, CodeText(header, 0), size, false});
        } else if (!IsCode(header, 0, "JUNK")) {
            Problem("chunk " + CodeText(header, 0) + " in the movie data");
        }
        at += 8 + size + (size & 1);
    }
}

// Matches one index entry with the chunk whose header lies at that offset. An entry with a wrong
// code or size is reported but still counts as naming the chunk.
void TChecker::NameChunk(std::uint64_t header, const std::string& code, std::uint32_t size,
                         bool key, const std::string& index) {
    const auto found = ChunkAt.find(header);
    if (found == ChunkAt.end()) {
        Problem(index + " names no chunk at " + std::to_string(header));
        return;
    }
    auto& chunk = Avi.Chunks[found->second];
    if (chunk.Code != code || chunk.Size != size) {
        Problem(index + " names " + code + " of " + std::to_string(size) + " bytes at " +
                std::to_string(header) + ", which holds " + chunk.Code + " of " +
                std::to_string(chunk.Size));
    }
    // The count goes up in any case, but flags are compared from the second naming on, since the
    // first has nothing to be compared with.
    if (Indexed[found->second]++ > 0 && chunk.KeyFrame != key) {
        Problem("the indexes disagree on the keyframe at " + std::to_string(header));
    }
    chunk.KeyFrame = key;
}

void TChecker::CheckOldIndex() {
    Avi.OldIndexEntries = OldIndex.size() / 16;
    // Entries are 16 bytes: code, flags, offset, size. An offset of 4 means the chunk right after
    // the "movi" code.
    for (std::size_t at = 0; at + 16 <= OldIndex.size(); at += 16) {
        NameChunk(MovieCode + Word32(OldIndex, at + 8), CodeText(OldIndex, at),
                  Word32(OldIndex, at + 12), (Word32(OldIndex, at + 4) & 0x10) != 0, "idx1");
    }
}

void TChecker::CheckOpenDml() {
    for (std::size_t stream = 0; stream < SuperIndexes.size(); ++stream) {
        const TBytes& super = SuperIndexes[stream];
        const std::string name = "indx of stream " + std::to_string(stream);
        // A super index has four 32-bit words an entry and type 0, after a header of 24 bytes.
        if (super.size() < 24 || Word16(super, 0) != 4 || super[3] != 0) {
            Problem(name + " is no index of indexes");
            continue;
        }
        const std::uint32_t entries = Word32(super, 4);
        // Widened to 64 bits because 16 times a count of 0x10000000 would wrap to 0 and pass.
        if (24 + 16 * std::uint64_t{entries} > super.size()) {
            Problem(name + " runs past its chunk");
            continue;
        }
        const std::string code = CodeText(super, 8);
        for (std::size_t entry = 0; entry < entries; ++entry) {
            const std::uint64_t offset = Word64(super, 24 + 16 * entry);
            const std::uint32_t size = Word32(super, 24 + 16 * entry + 8);
            const auto found = IndexChunkAt.find(offset);
            if (found == IndexChunkAt.end()) {
                Problem(name + " names no ix chunk at " + std::to_string(offset));
                continue;
            }
            // The super index counts the chunk's 8-byte header too, so 100 bytes of data are
            // listed as 108.
            if (size != found->second + 8) {
                Problem(name + " gives a wrong size for its ix chunk at " + std::to_string(offset));
            }
            const TBytes index = Bytes(offset, 8 + found->second);
            // The bytes start at the chunk header, so index fields lie 8 further on than in the
            // data. The digits of the "ix##" code must be the stream's: "ix00" goes with "00dc".
            if (index.size() < 32 || Word16(index, 8) != 2 || index[11] != 1 ||
                CodeText(index, 16) != code || index[2] != code[0] || index[3] != code[1]) {
                Problem("ix chunk at " + std::to_string(offset) + " is no standard index of " +
                        code);
                continue;
            }
            const std::uint32_t count = Word32(index, 12);
            const std::uint64_t base = Word64(index, 20);
            if (32 + 8 * std::uint64_t{count} > index.size()) {
                Problem("ix chunk at " + std::to_string(offset) + " runs past its chunk");
                continue;
            }
            for (std::size_t at = 32; at < 32 + 8 * std::size_t{count}; at += 8) {
                // The top bit marks a chunk that is no keyframe and the rest is its size:
                // 0x80000025 is 37 bytes, not a keyframe.
                const std::uint32_t sizeWord = Word32(index, at + 4);
                // Offsets here point at the data, so 8 is taken off to reach the header: base 1000
                // and offset 20 give 1012.
                NameChunk(base + Word32(index, at) - 8, code, sizeWord & 0x7FFFFFFF,
                          (sizeWord & 0x80000000) == 0, "ix of " + code);
            }
        }
    }
}

} // namespace

TCheckedAvi CheckAviStructure(const TStructureReadAt& read, std::uint64_t size) {
    return TChecker(read, size).Run();
}

TCheckedAvi CheckAviStructure(std::span<const std::uint8_t> file) {
    return CheckAviStructure(
        [file](std::uint64_t offset, std::span<std::uint8_t> bytes) {
            // Reads past the end are filled with zeros: 12 bytes at offset 8 of a 10-byte file
            // give 2 real bytes and 10 zeros.
            const auto from = std::min<std::uint64_t>(offset, file.size());
            const auto count = std::min<std::uint64_t>(bytes.size(), file.size() - from);
            std::memcpy(bytes.data(), file.data() + from, static_cast<std::size_t>(count));
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(count), bytes.end(), 0);
        },
        file.size());
}

} // namespace fourmend::testing
