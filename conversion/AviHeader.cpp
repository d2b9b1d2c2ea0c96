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
constexpr std::uint32_t AudioStream = FourCC("auds");
constexpr std::uint32_t MainHeader = FourCC("avih");
constexpr std::uint32_t StreamFormat = FourCC("strf");

// Every chunk starts with its code and the size of its data; a list's data starts with its type.
constexpr std::uint64_t ChunkHeaderSize = 8;
// The stream header's type and handler code, the first two fields of its data.
constexpr std::uint64_t StreamTypeAndHandlerSize = 8;
// The stream header's fields up to its scale and rate, the last two of them.
constexpr std::uint64_t StreamRateEnd = 28;
// A bitmap header's fields up to its compression code, the last of them.
constexpr std::uint64_t BitmapCompressionEnd = 20;
// A wave format's fields up to its block alignment, as the oldest form ends, and up to its bits
// per sample.
constexpr std::uint64_t OldWaveFormatEnd = 14;
constexpr std::uint64_t WaveFormatEnd = 16;
constexpr std::uint64_t FormatFieldsEnd = std::max(BitmapCompressionEnd, WaveFormatEnd);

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
            return {.Verdict = THeaderVerdict::hvNotAvi};
        }
        if (!Have(12)) {
            return *Stop;
        }
        if (Word(0) != Riff || Word(8) != AviForm) {
            return {.Verdict = THeaderVerdict::hvNotAvi};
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
        return {.Verdict = THeaderVerdict::hvDamaged};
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
            Stop = TAviHeaderScan{.Verdict = THeaderVerdict::hvDamaged};
            return false;
        }
        // At least twice as much as before, so that a file is read in a few steps at most.
        const std::uint64_t more =
            std::max({end, Wanted, 2 * static_cast<std::uint64_t>(Head.size())});
        Stop = TAviHeaderScan{.Verdict = std::nullopt,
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
            Stop = TAviHeaderScan{.Verdict = THeaderVerdict::hvDamaged};
            return std::nullopt;
        }
        return chunk;
    }

    std::optional<std::uint32_t> ListType(const TChunk& list) {
        if (list.Size < 4) {
            Stop = TAviHeaderScan{.Verdict = THeaderVerdict::hvDamaged};
            return std::nullopt;
        }
        if (!Have(list.Data + 4)) {
            return std::nullopt;
        }
        return Word(list.Data);
    }

    // What one stream list holds: its stream header's type and where its handler code lies,
    // its rate and scale, and where its format's data lies.
    struct TStreamList {
        bool HasHeader = false;
        std::uint32_t Type = 0;
        std::uint64_t HandlerOffset = 0;
        std::uint32_t Scale = 0;
        std::uint32_t Rate = 0;
        // The format chunk, where HasFormat says the list has one. Plain members rather than an
        // optional chunk, which GCC's optimiser takes for one that may be read uninitialised.
        bool HasFormat = false;
        TChunk Format;
    };

    // The answer once the walk stopped: before the video stream's header was read, the stop is
    // the answer; after it, the code stands, and only a request for more bytes goes before it,
    // so that the format is read from the whole list where the file and the limit allow.
    TAviHeaderScan Stopped() const {
        if (!CodeOffset || !Stop->Verdict) {
            return *Stop;
        }
        return {.Verdict = THeaderVerdict::hvCode, .CodeOffset = *CodeOffset};
    }

    TAviHeaderScan ScanHeaderList(const TChunk& headerList) {
        std::uint32_t microsecondsPerFrame = 0;
        std::optional<TMediaFormat> format;
        bool videoSeen = false;
        bool audioSeen = false;
        bool audioUnreadable = false;
        for (std::uint64_t at = headerList.Data + 4; at + ChunkHeaderSize <= headerList.End;) {
            const auto chunk = ChunkAt(at, headerList.End);
            if (!chunk) {
                return Stopped();
            }
            if (chunk->Id == MainHeader && chunk->Size >= 4) {
                if (!Have(chunk->Data + 4)) {
                    return Stopped();
                }
                microsecondsPerFrame = Word(chunk->Data);
            } else if (chunk->Id == List) {
                const auto type = ListType(*chunk);
                if (!type) {
                    return Stopped();
                }
                if (*type == StreamList) {
                    TStreamList stream;
                    if (!ScanStreamList(*chunk, stream)) {
                        return Stopped();
                    }
                    if (stream.HasHeader && stream.Type == VideoStream && !videoSeen) {
                        videoSeen = true;
                        format = VideoFormat(stream);
                    } else if (stream.HasHeader && stream.Type == AudioStream && !audioSeen) {
                        audioSeen = true;
                        Audio = AudioFormat(stream);
                        audioUnreadable = !Audio;
                    }
                }
            }
            at = chunk->Next();
        }
        if (!CodeOffset) {
            return {.Verdict = THeaderVerdict::hvNoVideoStream};
        }
        // Without a rate of its own, the video runs at the main header's frame time.
        if (format && (format->Rate == 0 || format->Scale == 0) && microsecondsPerFrame != 0) {
            format->Rate = 1000000;
            format->Scale = microsecondsPerFrame;
        }
        // An audio stream whose format cannot be read leaves the file's format unknown: no audio
        // at all would be another format.
        if (audioUnreadable) {
            format.reset();
        }
        if (format) {
            format->Audio = Audio;
        }
        return {.Verdict = THeaderVerdict::hvCode, .CodeOffset = *CodeOffset, .Format = format};
    }

    // Notes in `stream` what the list holds; false when the walk cannot go on (Stop says why).
    // Damage anywhere in the list stops the walk, whatever stream it holds: before the video
    // stream's header the header is damaged, after it the format is unknown; a stream's format
    // is never pieced together from a list that was not read whole.
    bool ScanStreamList(const TChunk& streamList, TStreamList& stream) {
        for (std::uint64_t at = streamList.Data + 4; at + ChunkHeaderSize <= streamList.End;) {
            const auto chunk = ChunkAt(at, streamList.End);
            if (!chunk) {
                return false;
            }
            if (chunk->Id == StreamHeader && !stream.HasHeader) {
                if (chunk->Size < StreamTypeAndHandlerSize) {
                    Stop = TAviHeaderScan{.Verdict = THeaderVerdict::hvDamaged};
                    return false;
                }
                if (!Have(chunk->Data + StreamTypeAndHandlerSize)) {
                    return false;
                }
                stream.HasHeader = true;
                stream.Type = Word(chunk->Data);
                stream.HandlerOffset = chunk->Data + 4;
                // The code is known from here on, whatever follows.
                if (stream.Type == VideoStream && !CodeOffset) {
                    CodeOffset = stream.HandlerOffset;
                }
                if (chunk->Size >= StreamRateEnd) {
                    if (!Have(chunk->Data + StreamRateEnd)) {
                        return false;
                    }
                    stream.Scale = Word(chunk->Data + StreamRateEnd - 8);
                    stream.Rate = Word(chunk->Data + StreamRateEnd - 4);
                }
            } else if (chunk->Id == StreamFormat && !stream.HasFormat) {
                // Only the fields compared are read, whatever follows them (a palette, say).
                if (!Have(chunk->Data + std::min<std::uint64_t>(chunk->Size, FormatFieldsEnd))) {
                    return false;
                }
                stream.HasFormat = true;
                stream.Format = *chunk;
            }
            at = chunk->Next();
        }
        return true;
    }

    // The video's format from its stream list; none when its format is too short to say it.
    std::optional<TMediaFormat> VideoFormat(const TStreamList& stream) const {
        if (!stream.HasFormat || stream.Format.Size < BitmapCompressionEnd) {
            return std::nullopt;
        }
        const std::uint64_t data = stream.Format.Data;
        TMediaFormat format{.Width = static_cast<std::int32_t>(Word(data + 4)),
                            .Height = static_cast<std::int32_t>(Word(data + 8)),
                            .Rate = stream.Rate,
                            .Scale = stream.Scale};
        const std::uint32_t compression = Word(data + BitmapCompressionEnd - 4);
        for (std::size_t i = 0; i < format.Compression.size(); ++i) {
            format.Compression[i] = static_cast<std::uint8_t>(compression >> (8 * i));
        }
        return format;
    }

    // The audio's wave format; none when the stream has no format or one too short to say it.
    // The oldest wave format ends before the bits per sample, which it does not give.
    std::optional<TAudioFormat> AudioFormat(const TStreamList& stream) const {
        if (!stream.HasFormat || stream.Format.Size < OldWaveFormatEnd) {
            return std::nullopt;
        }
        const std::uint64_t data = stream.Format.Data;
        const bool hasBits = stream.Format.Size >= WaveFormatEnd;
        return TAudioFormat{.FormatTag = Half(data),
                            .Channels = Half(data + 2),
                            .SampleRate = Word(data + 4),
                            .BitsPerSample = hasBits ? Half(data + 14) : std::uint16_t{0},
                            .BlockAlign = Half(data + 12)};
    }

    std::uint16_t Half(std::uint64_t at) const {
        return static_cast<std::uint16_t>(Head[at] | Head[at + 1] << 8);
    }

    // Where the video stream's handler code lies, once its stream header was read.
    std::optional<std::uint64_t> CodeOffset;
    std::optional<TAudioFormat> Audio;
};

} // namespace

TAviHeaderScan ScanAviHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    return THeaderWalk(head, fileSize).Scan();
}

} // namespace fourmend
