// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviPieceWriter.h"

#include "RiffBytes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fourmend::testing {

namespace {

using namespace riff;
using TBytes = std::vector<std::uint8_t>;

// Gathers the file's bytes into large blocks on their way out.
class TBlockOutput {
public:
    // Writes AVI files of a described shape, with old or OpenDML indexes and one or more RIFF
    // parts, through a callback that takes blocks of bytes. LayOut first works out the offset of
    // each chunk and index, then HeaderList and WriteAviPiece emit bytes that must fall exactly
    // there. A change to what is written therefore needs the same change in LayOut. TBlockOutput
    // gathers the pieces in order and must be flushed at the end. AviPieceBytes and
    // WriteAviPieceFile run the same writer into memory or a file.
    explicit TBlockOutput(const TByteOutput& output) : Output(output) { Block.reserve(BlockSize); }

    void Add(std::span<const std::uint8_t> bytes) {
        // A large chunk given out by Room comes before these bytes, so it has to go out first.
        FlushLarge();
        if (Block.size() + bytes.size() > BlockSize) {
            Flush();
        }
        // Block is empty by now, since bytes of this size can't fit beside anything in it, so
        // passing them straight on keeps the order.
        if (bytes.size() >= BlockSize) {
            Output(bytes);
            return;
        }
        Block.insert(Block.end(), bytes.begin(), bytes.end());
    }

    // `count` bytes for the caller to fill.
    std::span<std::uint8_t> Room(std::size_t count) {
        FlushLarge();
        if (Block.size() + count > BlockSize) {
            Flush();
        }
        if (count > BlockSize) {
            // Kept apart from Block, which the flush above has emptied. The output can't be called
            // yet, because the caller has still to fill these bytes.
            Large.assign(count, 0);
            return Large;
        }
        // The flush above ensures that this fits the reserved capacity, so Block is not
        // reallocated. The span is for use before the next call to Add, Room or Flush, which may
        // send the bytes out and reuse the space.
        Block.resize(Block.size() + count);
        return std::span(Block).subspan(Block.size() - count);
    }

    void Flush() {
        // At most one of Large and Block holds bytes at a time: Room empties Block before filling
        // Large, and each later call sends Large out first.
        FlushLarge();
        if (!Block.empty()) {
            Output(Block);
            Block.clear();
        }
    }

private:
    static constexpr std::size_t BlockSize = 8 * 1024 * 1024;

    // A chunk larger than a block, filled since Room gave it.
    void FlushLarge() {
        if (!Large.empty()) {
            Output(Large);
            Large.clear();
        }
    }

    // A reference, so the callback must outlive this object.
    const TByteOutput& Output;
    TBytes Block;
    TBytes Large;
};

void PutChunk(TBytes& out, std::string_view code, const TBytes& data) {
    PutCode(out, code);
    PutWord32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
}

// Writes the 12 bytes that start a list, with a size of 0 for now, and returns where that size
// lies. CloseList needs this position once the list's contents are complete.
std::size_t OpenList(TBytes& out, std::string_view code, std::string_view type) {
    PutCode(out, code);
    PutWord32(out, 0);
    PutCode(out, type);
    return out.size() - 8;
}

// Counts everything after the size word, the type included: a list with nothing in it gets a size
// of 4. Nested lists must be closed before `out` takes bytes that belong to the outer one.
void CloseList(TBytes& out, std::size_t sizeAt) {
    SetWord32(out, sizeAt, static_cast<std::uint32_t>(out.size() - sizeAt - 4));
}

// Two decimal digits and the type, so stream 1 with "wb" gives "01wb". The stream number must be
// below 100.
std::string StreamCode(std::size_t stream, std::string_view type) {
    return std::string{static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10)} +
           std::string(type);
}

struct TAudioNumbers {
    std::uint16_t BlockAlign = 0;
    std::uint32_t BytesPerSecond = 0;
    std::uint32_t Scale = 0;
    std::uint32_t Rate = 0;
    std::uint32_t SampleSize = 0;
};

// Fills in what the shape leaves at 0, each value from those before it, so the order matters. With
// 2 channels of 16 bits at 44100 and nothing else given, the block is 4 bytes, the byte rate
// 176400, the scale 4 and the rate 176400. SampleSize is optional instead, so that an explicit 0
// is kept.
TAudioNumbers AudioNumbers(const TPieceAudioShape& audio) {
    TAudioNumbers numbers;
    numbers.BlockAlign = audio.BlockAlign != 0
                             ? audio.BlockAlign
                             : static_cast<std::uint16_t>(audio.Channels * audio.BitsPerSample / 8);
    numbers.BytesPerSecond =
        audio.BytesPerSecond != 0 ? audio.BytesPerSecond : audio.SampleRate * numbers.BlockAlign;
    numbers.Scale = audio.Scale != 0 ? audio.Scale : numbers.BlockAlign;
    numbers.Rate = audio.Rate != 0 ? audio.Rate : numbers.BytesPerSecond;
    numbers.SampleSize = audio.SampleSize.value_or(numbers.BlockAlign);
    return numbers;
}

// Where everything goes, worked out before the first byte is written.
struct TLayout {
    std::size_t VideoStream = 0;
    std::size_t AudioStream = 1;
    std::size_t Streams = 1;
    bool OpenDml = false;
    bool OldIndex = false;
    std::vector<std::pair<std::size_t, std::size_t>> Parts; // first chunk and count
    // Offsets in the file of each part's RIFF header.
    std::vector<std::uint64_t> PartStarts;
    // Whole sizes, RIFF header included, so the size words written in the file are 8 less.
    std::vector<std::uint64_t> PartSizes;
    std::vector<std::uint64_t> ChunkOffsets; // each chunk's header
    // Each part's standard index of each stream: where it lies and its entries.
    std::vector<std::vector<std::uint64_t>> IndexOffsets;
    std::vector<std::vector<std::uint32_t>> IndexEntries;
    std::uint64_t MovieCode = 0; // the first "movi" list's code
    std::uint64_t OldIndexOffset = 0;
};

std::size_t StreamOf(const TLayout& layout, const TPieceChunkShape& chunk) {
    return chunk.Audio ? layout.AudioStream : layout.VideoStream;
}

// Runs twice: LayOut needs its length before the offsets are known, and WriteAviPiece then needs
// its bytes. The length may depend on the streams and the entry counts, which must be set before
// the first call, but not on offsets or part sizes, which are still zero or absent then.
TBytes HeaderList(const TAviPieceShape& shape, const TLayout& layout) {
    TBytes out;
    const std::size_t riffAt = OpenList(out, "RIFF", "AVI ");
    const std::size_t listAt = OpenList(out, "LIST", "hdrl");
    std::uint32_t frames = 0;
    std::uint32_t firstPartFrames = 0;
    std::uint32_t largest = 0;
    std::uint64_t audioBytes = 0;
    std::uint32_t audioChunks = 0;
    for (std::size_t chunk = 0; chunk < shape.Chunks.size(); ++chunk) {
        const auto& c = shape.Chunks[chunk];
        largest = std::max(largest, c.Size);
        if (c.Audio) {
            audioBytes += c.Size;
            ++audioChunks;
        } else {
            ++frames;
            firstPartFrames += chunk < layout.Parts[0].second ? 1 : 0;
        }
    }
    TBytes main;
    // Microseconds a frame, rounded down: 25 / 1 gives 40000 and 30000 / 1001 gives 33366. The
    // 64-bit constant keeps the product from overflowing 32 bits, and Rate must not be 0.
    PutWord32(main, static_cast<std::uint32_t>(1000000ULL * shape.Scale / shape.Rate));
    PutWord32(main, 0);
    PutWord32(main, 0);
    PutWord32(main, 0x10 | (shape.Audio ? 0x100 : 0));
    // With OpenDML the main header counts the first part's frames, and the "dmlh" chunk below has
    // the count for the whole file.
    PutWord32(main, layout.OpenDml ? firstPartFrames : frames);
    PutWord32(main, 0);
    PutWord32(main, static_cast<std::uint32_t>(layout.Streams));
    PutWord32(main, largest + 8);
    PutWord32(main, static_cast<std::uint32_t>(shape.Width));
    PutWord32(main, static_cast<std::uint32_t>(shape.Height));
    main.resize(56, 0);
    PutChunk(out, "avih", main);
    for (std::size_t stream = 0; stream < layout.Streams; ++stream) {
        const std::size_t streamAt = OpenList(out, "LIST", "strl");
        TBytes header;
        TBytes format;
        if (stream == layout.VideoStream) {
            PutCode(header, "vids");
            PutCode(header, shape.Code);
            header.resize(20, 0);
            PutWord32(header, shape.Scale);
            PutWord32(header, shape.Rate);
            PutWord32(header, 0);
            PutWord32(header, frames);
            PutWord32(header, largest);
            PutWord32(header, 0xFFFFFFFF);
            PutWord32(header, 0);
            PutWord16(header, 0);
            PutWord16(header, 0);
            PutWord16(header, static_cast<std::uint16_t>(shape.Width));
            PutWord16(header, static_cast<std::uint16_t>(shape.Height));
            PutWord32(format, 40);
            PutWord32(format, static_cast<std::uint32_t>(shape.Width));
            PutWord32(format, static_cast<std::uint32_t>(shape.Height));
            PutWord16(format, 1);
            PutWord16(format, 24);
            PutCode(format, shape.Code);
            PutWord32(format, static_cast<std::uint32_t>(shape.Width * shape.Height * 3));
            format.resize(40, 0);
        } else {
            // Reached with audio present, since LayOut makes a second stream only then.
            const TPieceAudioShape& audio = *shape.Audio;
            const TAudioNumbers numbers = AudioNumbers(audio);
            PutCode(header, "auds");
            PutWord32(header, 0);
            header.resize(20, 0);
            PutWord32(header, numbers.Scale);
            PutWord32(header, numbers.Rate);
            PutWord32(header, 0);
            // The length is in samples, or in chunks when the sample size is 0. Three chunks of
            // 400 bytes are 300 samples of 4 bytes, or 3 chunks.
            PutWord32(header, numbers.SampleSize != 0
                                  ? static_cast<std::uint32_t>(audioBytes / numbers.SampleSize)
                                  : audioChunks);
            PutWord32(header, largest);
            PutWord32(header, 0xFFFFFFFF);
            PutWord32(header, numbers.SampleSize);
            header.resize(56, 0);
            PutWord16(format, audio.FormatTag);
            PutWord16(format, audio.Channels);
            PutWord32(format, audio.SampleRate);
            PutWord32(format, numbers.BytesPerSecond);
            PutWord16(format, numbers.BlockAlign);
            PutWord16(format, audio.BitsPerSample);
            PutWord16(format, 0);
        }
        PutChunk(out, "strh", header);
        PutChunk(out, "strf", format);
        if (layout.OpenDml) {
            TBytes index;
            PutWord16(index, 4);
            PutWord16(index, 0);
            // Remembers where the number of entries goes, as parts without this stream are left
            // out and the number is known after the loop.
            const std::size_t usedAt = index.size();
            PutWord32(index, 0);
            PutCode(index, StreamCode(stream, stream == layout.VideoStream ? "dc" : "wb"));
            index.resize(24, 0);
            std::uint32_t used = 0;
            for (std::size_t part = 0; part < layout.Parts.size(); ++part) {
                const auto entries = layout.IndexEntries[part][stream];
                if (entries == 0) {
                    continue;
                }
                PutWord64(index, layout.IndexOffsets[part][stream]);
                // The whole index chunk with its 8-byte header, where the chunk's own size word
                // says 24 + 8 * entries. Three entries give 56 here and 48 there.
                PutWord32(index, 32 + 8 * entries);
                PutWord32(index, entries);
                ++used;
            }
            SetWord32(index, usedAt, used);
            // Room for more entries, as writers keep it.
            index.resize(index.size() + 4 * 16, 0);
            PutChunk(out, "indx", index);
        }
        if (stream == layout.VideoStream) {
            PutChunk(out, "strn", {'v', 'i', 'd', 'e', 'o', 0});
        }
        CloseList(out, streamAt);
    }
    if (layout.OpenDml) {
        const std::size_t odmlAt = OpenList(out, "LIST", "odml");
        TBytes extended;
        PutWord32(extended, frames);
        extended.resize(248, 0);
        PutChunk(out, "dmlh", extended);
        CloseList(out, odmlAt);
    }
    CloseList(out, listAt);
    // The RIFF size covers the whole first part, movie data included, so CloseList can't work it
    // out from `out`. On the first run there are no part sizes yet and a 0 holds the place.
    SetWord32(out, riffAt,
              static_cast<std::uint32_t>(layout.PartSizes.empty() ? 0 : layout.PartSizes[0] - 8));
    return out;
}

TLayout LayOut(const TAviPieceShape& shape) {
    TLayout layout;
    if (shape.Audio) {
        layout.Streams = 2;
        layout.VideoStream = shape.AudioFirst ? 1 : 0;
        layout.AudioStream = shape.AudioFirst ? 0 : 1;
    }
    layout.OpenDml = shape.Index == TPieceIndexKind::ikOpenDml ||
                     shape.Index == TPieceIndexKind::ikOpenDmlAndOld;
    layout.OldIndex = shape.Index == TPieceIndexKind::ikRelative ||
                      shape.Index == TPieceIndexKind::ikAbsolute ||
                      shape.Index == TPieceIndexKind::ikOpenDmlAndOld;
    // Without OpenDML the chunks stay in one part, whatever ChunksPerPart says.
    const std::size_t perPart =
        layout.OpenDml && shape.ChunksPerPart != 0 ? shape.ChunksPerPart : shape.Chunks.size();
    // Ten chunks at four a part give (0, 4), (4, 4) and (8, 2). With no chunks the loop still
    // makes one empty part, which the code below relies on, and the break stops a step of 0 from
    // repeating it forever.
    for (std::size_t first = 0; first < shape.Chunks.size() || first == 0; first += perPart) {
        layout.Parts.emplace_back(first, std::min(perPart, shape.Chunks.size() - first));
        if (perPart == 0) {
            break;
        }
    }
    layout.IndexOffsets.assign(layout.Parts.size(), std::vector<std::uint64_t>(layout.Streams));
    layout.IndexEntries.assign(layout.Parts.size(), std::vector<std::uint32_t>(layout.Streams));
    for (std::size_t part = 0; part < layout.Parts.size(); ++part) {
        for (std::size_t chunk = layout.Parts[part].first;
             chunk < layout.Parts[part].first + layout.Parts[part].second; ++chunk) {
            ++layout.IndexEntries[part][StreamOf(layout, shape.Chunks[chunk])];
        }
    }
    // The entry counts above decide how many index entries the header holds, so they have to be
    // complete before it is measured.
    std::uint64_t at = HeaderList(shape, layout).size();
    layout.ChunkOffsets.resize(shape.Chunks.size());
    for (std::size_t part = 0; part < layout.Parts.size(); ++part) {
        layout.PartStarts.push_back(part == 0 ? 0 : at);
        if (part != 0) {
            at += 12; // "RIFF AVIX"
        }
        at += 12; // "LIST movi"
        if (part == 0) {
            // The position just passed the list's 12 bytes, the last four of which are the "movi"
            // code.
            layout.MovieCode = at - 4;
            if (shape.JunkInMovie) {
                // The "JUNK" chunk's header and its 16 zero bytes, as WriteAviPiece puts them
                // before the first chunk.
                at += 8 + 16;
            }
        }
        for (std::size_t chunk = layout.Parts[part].first;
             chunk < layout.Parts[part].first + layout.Parts[part].second; ++chunk) {
            layout.ChunkOffsets[chunk] = at;
            // Must come to what WriteAviPiece emits for a chunk: the 8-byte header, the data and a
            // padding byte when the size is odd.
            at += ChunkBytes(shape.Chunks[chunk].Size);
        }
        if (layout.OpenDml) {
            for (std::size_t stream = 0; stream < layout.Streams; ++stream) {
                const auto entries = layout.IndexEntries[part][stream];
                if (entries != 0) {
                    layout.IndexOffsets[part][stream] = at;
                    // Widened to 64 bits before multiplying, as the offsets are.
                    at += 32 + 8 * std::uint64_t{entries};
                }
            }
        }
        if (part == 0 && layout.OldIndex) {
            layout.OldIndexOffset = at;
            // The old index lists the first part's chunks alone, 16 bytes each after its 8-byte
            // header, and ends that part.
            at += 8 + 16 * std::uint64_t{layout.Parts[0].second};
        }
        layout.PartSizes.push_back(at - layout.PartStarts.back());
    }
    return layout;
}

} // namespace

// Puts an audio chunk after each frame unless `audioSize` is 0, so two frames give video, audio,
// video, audio. A `keyEvery` of 3 makes frames 0, 3 and 6 key frames, and 0 makes none. Audio
// chunks all count as key frames.
std::vector<TPieceChunkShape> FrameChunks(std::size_t frames, std::uint32_t frameSize,
                                          std::size_t keyEvery, std::uint32_t audioSize) {
    std::vector<TPieceChunkShape> chunks;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        chunks.push_back({false, frameSize, keyEvery != 0 && frame % keyEvery == 0});
        if (audioSize != 0) {
            chunks.push_back({true, audioSize, true});
        }
    }
    return chunks;
}

TWrittenPiece WriteAviPiece(const TAviPieceShape& shape, const TByteOutput& output) {
    const TLayout layout = LayOut(shape);
    TBlockOutput out(output);
    out.Add(HeaderList(shape, layout));
    TWrittenPiece written;
    for (std::size_t part = 0; part < layout.Parts.size(); ++part) {
        TBytes header;
        if (part != 0) {
            PutCode(header, "RIFF");
            PutWord32(header, static_cast<std::uint32_t>(layout.PartSizes[part] - 8));
            PutCode(header, "AVIX");
        }
        // The movie list runs to the end of its part, standard indexes included, but the old index
        // of the first part lies after it and is taken off.
        const std::uint64_t movieEnd =
            layout.PartStarts[part] + layout.PartSizes[part] -
            (part == 0 && layout.OldIndex ? 8 + 16 * std::uint64_t{layout.Parts[0].second} : 0);
        // Where the "LIST" code lies: 8 bytes before the "movi" code in the first part, and just
        // after the 12-byte RIFF header in later ones.
        const std::uint64_t movieStart =
            layout.PartStarts[part] + (part == 0 ? 0 : 12) + (part == 0 ? layout.MovieCode - 8 : 0);
        PutCode(header, "LIST");
        PutWord32(header, static_cast<std::uint32_t>(movieEnd - movieStart - 8));
        PutCode(header, "movi");
        if (part == 0 && shape.JunkInMovie) {
            PutChunk(header, "JUNK", TBytes(16, 0));
        }
        out.Add(header);
        const auto [first, count] = layout.Parts[part];
        for (std::size_t chunk = first; chunk < first + count; ++chunk) {
            const auto& c = shape.Chunks[chunk];
            const std::size_t stream = StreamOf(layout, c);
            const std::string code = StreamCode(stream, c.Audio ? "wb" : "dc");
            TBytes chunkHeader;
            PutCode(chunkHeader, code);
            PutWord32(chunkHeader, c.Size);
            out.Add(chunkHeader);
            // Room for the data and its padding byte together, so large chunks are filled in
            // place.
            const auto data = out.Room(c.Size + (c.Size & 1));
            if (shape.Content) {
                // The callback gets the data without the padding byte, which is set below.
                shape.Content(chunk, data.first(c.Size));
            } else {
                // Chunk 300 is filled with 53, the low byte of 300 * 7 + 1, and starts with 44 and
                // 1, its number in little-endian order. The number tells chunks apart where the
                // fill byte repeats, every 256 chunks.
                std::fill(data.begin(), data.end(), static_cast<std::uint8_t>(chunk * 7 + 1));
                for (std::size_t i = 0; i < std::min<std::size_t>(8, c.Size); ++i) {
                    data[i] = static_cast<std::uint8_t>(chunk >> (8 * i));
                }
            }
            if (c.Size % 2 != 0) {
                // The fill above covers the padding byte too, so it is cleared afterwards.
                data.back() = 0;
            }
            written.Chunks.push_back({layout.ChunkOffsets[chunk],
                                      c.Size,
                                      static_cast<std::uint8_t>(stream),
                                      c.KeyFrame,
                                      {code[2], code[3]}});
        }
        if (layout.OpenDml) {
            for (std::size_t stream = 0; stream < layout.Streams; ++stream) {
                const auto entries = layout.IndexEntries[part][stream];
                // Must skip the same streams as LayOut and HeaderList, which give no room and no
                // entry to an index without chunks.
                if (entries == 0) {
                    continue;
                }
                TBytes index;
                PutCode(index, "ix" + StreamCode(stream, "").substr(0, 2));
                // The 24 bytes of fixed fields up to the first entry, and 8 bytes for each entry.
                PutWord32(index, 24 + 8 * entries);
                PutWord16(index, 2);
                index.push_back(0);
                index.push_back(1);
                PutWord32(index, entries);
                PutCode(index, StreamCode(stream, stream == layout.VideoStream ? "dc" : "wb"));
                PutWord64(index, layout.PartStarts[part]);
                PutWord32(index, 0);
                for (std::size_t chunk = first; chunk < first + count; ++chunk) {
                    const auto& c = shape.Chunks[chunk];
                    if (StreamOf(layout, c) == stream) {
                        // Points at the chunk's data, 8 bytes past its header, counted from the
                        // part's start written above as the base. A header 100 bytes into the part
                        // gives 108. Counting within the part keeps the offset small in files that
                        // are larger than 32 bits can address.
                        PutWord32(index, static_cast<std::uint32_t>(layout.ChunkOffsets[chunk] + 8 -
                                                                    layout.PartStarts[part]));
                        // The top bit marks a chunk that is not a key frame, which leaves 31 bits
                        // for the size.
                        PutWord32(index, c.Size | (c.KeyFrame ? 0 : 0x80000000U));
                    }
                }
                out.Add(index);
            }
        }
        if (part == 0 && layout.OldIndex) {
            TBytes index;
            PutCode(index, "idx1");
            PutWord32(index, static_cast<std::uint32_t>(16 * count));
            // Offsets count from the "movi" code unless the shape asks for absolute ones. Without
            // the junk chunk the first relative offset is 4.
            const std::uint64_t base =
                shape.Index == TPieceIndexKind::ikAbsolute ? 0 : layout.MovieCode;
            for (std::size_t chunk = first; chunk < first + count; ++chunk) {
                const auto& c = shape.Chunks[chunk];
                PutCode(index, StreamCode(StreamOf(layout, c), c.Audio ? "wb" : "dc"));
                PutWord32(index, c.KeyFrame ? 0x10 : 0);
                // Unlike the standard index, this one points at the chunk's header.
                PutWord32(index, static_cast<std::uint32_t>(layout.ChunkOffsets[chunk] - base));
                PutWord32(index, c.Size);
            }
            out.Add(index);
        }
    }
    // Sends out what is still gathered; without it the end of the file would be missing.
    out.Flush();
    written.Size = layout.PartStarts.back() + layout.PartSizes.back();
    return written;
}

std::vector<std::uint8_t> AviPieceBytes(const TAviPieceShape& shape) {
    std::vector<std::uint8_t> bytes;
    WriteAviPiece(shape, [&bytes](std::span<const std::uint8_t> block) {
        bytes.insert(bytes.end(), block.begin(), block.end());
    });
    return bytes;
}

TWrittenPiece WriteAviPieceFile(const TAviPieceShape& shape, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("cannot create " + path);
    }
    const TWrittenPiece written = WriteAviPiece(shape, [&](std::span<const std::uint8_t> block) {
        file.write(reinterpret_cast<const char*>(block.data()),
                   static_cast<std::streamsize>(block.size()));
    });
    // Closing writes out what the stream still buffers, so the check after it also catches a
    // failure in those last bytes, such as a full disk.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
    return written;
}

} // namespace fourmend::testing
