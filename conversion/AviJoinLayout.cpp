// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviJoinLayout.h"

#include "RiffBytes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fourmend {

namespace {

using namespace riff;

enum TStepFlag : std::uint8_t {
    sfKeyFrame = 1,
    sfNewHeader = 2, // the chunk's header is written anew: its stream number or size changed
    sfSilence = 4,   // silence the plan adds, no piece's bytes
    sfSilence80 = 8, // silence of 8-bit sound, whose zero level is 0x80
};

// The plan holds one step per chunk of the joined file: kept to 16 bytes each.
static_assert(sizeof(TJoinPlan::TStep) <= 16);

constexpr std::uint32_t AvifHasIndex = 0x10;
constexpr std::uint32_t AvifIsInterleaved = 0x100;
constexpr std::uint32_t AvifTrustChunkType = 0x800;
constexpr std::uint32_t AvifWasCaptureFile = 0x10000;
constexpr std::uint32_t AvifCopyrighted = 0x20000;
// The main header's flags the joined file keeps of the first piece's; it has an index in file
// order, whatever the pieces had.
constexpr std::uint32_t KeptMainFlags =
    AvifIsInterleaved | AvifTrustChunkType | AvifWasCaptureFile | AvifCopyrighted;

constexpr std::uint32_t KeyFrameFlag = 0x10;         // "idx1": AVIIF_KEYFRAME
constexpr std::uint32_t NotKeyFrameBit = 0x80000000; // "ix##": the size's top bit

// Where the main header and the stream header keep what the join sets.
constexpr std::size_t MainFlagsAt = 12;
constexpr std::size_t MainTotalFramesAt = 16;
constexpr std::size_t MainStreamsAt = 24;
constexpr std::size_t MainBufferSizeAt = 28;
constexpr std::size_t StreamHandlerAt = 4;
constexpr std::size_t StreamScaleAt = 20;
constexpr std::size_t StreamRateAt = 24;
constexpr std::size_t StreamLengthAt = 32;
constexpr std::size_t StreamBufferSizeAt = 36;
constexpr std::size_t StreamSampleSizeAt = 44;

// The header list's sizes of things the plan adds.
constexpr std::uint64_t RiffHeaderBytes = 12;     // "RIFF", size, form
constexpr std::uint64_t ListHeaderBytes = 12;     // "LIST", size, type
// 8 bytes of chunk header and 24 of the index's own, before the 8-byte entries.
constexpr std::uint64_t StandardIndexHead = 32;   // "ix##", size and the index's own header
constexpr std::uint32_t ExtendedHeaderSize = 248; // "dmlh", as OpenDML writers make it

// A header from a piece may be shorter than its format allows for. A field past its end reads as
// 0, which the callers take as not given.
std::uint32_t Field(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.size() >= at + 4 ? Word32(bytes, at) : 0;
}

std::uint16_t Field16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.size() >= at + 2 ? Word16(bytes, at) : 0;
}

// The place of each of a piece's streams in the first piece's: the n-th stream of a kind is the
// first piece's n-th of that kind. None when the pieces hold different streams.
std::optional<std::vector<std::uint8_t>> MapStreams(const TPieceIndex& first,
                                                    const TPieceIndex& piece) {
    // With equal counts, and a place found below for each stream, the map is one to one. A piece
    // with audio before video, joined to a first piece with video before audio, gives the map 1,
    // 0.
    if (piece.Streams.size() != first.Streams.size()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> map(piece.Streams.size());
    for (std::size_t stream = 0; stream < piece.Streams.size(); ++stream) {
        const TStreamKind kind = piece.Streams[stream].Kind;
        const auto place = std::count_if(
            piece.Streams.begin(), piece.Streams.begin() + static_cast<std::ptrdiff_t>(stream),
            [kind](const auto& s) { return s.Kind == kind; });
        std::ptrdiff_t seen = 0;
        std::optional<std::size_t> found;
        for (std::size_t target = 0; target < first.Streams.size() && !found; ++target) {
            // The count goes up only when the kind matches, because && skips its right side
            // otherwise, so seen numbers the streams of this kind alone.
            if (first.Streams[target].Kind == kind && seen++ == place) {
                found = target;
            }
        }
        if (!found) {
            return std::nullopt;
        }
        // The narrowing loses nothing in a map that gets used, since Run refuses a join of more
        // than 100 streams.
        map[stream] = static_cast<std::uint8_t>(*found);
    }
    return map;
}

std::optional<std::size_t> FirstOfKind(const TPieceIndex& piece, TStreamKind kind) {
    for (std::size_t stream = 0; stream < piece.Streams.size(); ++stream) {
        if (piece.Streams[stream].Kind == kind) {
            return stream;
        }
    }
    return std::nullopt;
}

// A chunk code: the stream's number in two digits, then `type`.
void PutStreamCode(std::vector<std::uint8_t>& out, std::size_t stream,
                   const std::array<char, 2>& type) {
    // Stream 7 gives "07" and stream 12 gives "12". Two digits are the reason Run stops at 100
    // streams.
    out.push_back(static_cast<std::uint8_t>('0' + stream / 10 % 10));
    out.push_back(static_cast<std::uint8_t>('0' + stream % 10));
    out.push_back(static_cast<std::uint8_t>(type[0]));
    out.push_back(static_cast<std::uint8_t>(type[1]));
}

// A palette change travels in the video stream but shows no picture, so lengths and frame counts
// leave it out.
bool IsPaletteChange(const std::array<char, 2>& type) {
    return type[0] == 'p' && type[1] == 'c';
}

// Stands in where no chunk tells the type: a stream without typed chunks, or a chunk whose index
// entry left the type as zeros.
std::array<char, 2> UsualType(TStreamKind kind) {
    switch (kind) {
    case TStreamKind::skVideo:
        return {'d', 'c'};
    case TStreamKind::skAudio:
        return {'w', 'b'};
    case TStreamKind::skOther:
        break;
    }
    return {'t', 'x'};
}

// How a piece's first audio stream is brought in step with its video at the piece's end.
struct TSoundMending {
    // Set only when sound and video differ by more than one frame. It may be set with nothing to
    // pad or trim, as for compressed sound or the last piece.
    std::optional<TSoundNote> Note;
    // At most one of PadBytes and TrimBytes is above zero, and both are whole multiples of the
    // sound's block size.
    std::uint64_t PadBytes = 0;
    std::uint64_t TrimBytes = 0;
    std::uint32_t SilenceChunk = 0; // the largest chunk of silence added
    bool Silence80 = false;
};

// Compares the lengths of the piece's first video and first audio stream in seconds, and works out
// the bytes to add or cut. 250 frames at 25 a second last 10 s; with 1,587,600 bytes of PCM at
// 176,400 a second the sound lasts 9 s. At 44,100 samples of 4 bytes the target is 1,764,000
// bytes, so 176,400 are padded. Without a video, an audio stream or usable rates the result is
// empty.
TSoundMending MendSound(const TPieceIndex& piece, std::size_t pieceNumber, bool lastPiece) {
    TSoundMending mending;
    const auto video = FirstOfKind(piece, TStreamKind::skVideo);
    const auto audio = FirstOfKind(piece, TStreamKind::skAudio);
    if (!video || !audio) {
        return mending;
    }
    const auto& videoHeader = piece.Streams[*video].Header;
    const auto& audioHeader = piece.Streams[*audio].Header;
    const auto& format = piece.Streams[*audio].Format;
    const std::uint32_t videoScale = Field(videoHeader, StreamScaleAt);
    const std::uint32_t videoRate = Field(videoHeader, StreamRateAt);
    if (videoScale == 0 || videoRate == 0) {
        return mending;
    }
    std::uint64_t frames = 0;
    std::uint64_t audioBytes = 0;
    std::uint64_t audioChunks = 0;
    std::uint32_t largestAudioChunk = 0;
    for (const auto& chunk : piece.Chunks) {
        // A chunk of no bytes still counts as a frame, since it takes up its frame's time.
        if (chunk.Stream == *video && !IsPaletteChange(chunk.Type)) {
            ++frames;
        } else if (chunk.Stream == *audio) {
            audioBytes += chunk.Size;
            ++audioChunks;
            largestAudioChunk = std::max(largestAudioChunk, chunk.Size);
        }
    }
    const std::uint16_t formatTag = Field16(format, 0);
    const std::uint32_t samplesPerSecond = Field(format, 4);
    const std::uint32_t bytesPerSecond = Field(format, 8);
    const std::uint16_t blockAlign = Field16(format, 12);
    const std::uint16_t bitsPerSample = Field16(format, 14);
    const std::uint32_t audioScale = Field(audioHeader, StreamScaleAt);
    const std::uint32_t audioRate = Field(audioHeader, StreamRateAt);
    const double videoSeconds = static_cast<double>(frames) * videoScale / videoRate;
    double audioSeconds = 0;
    // Sound with a sample size, and PCM whatever its header says, is timed by its bytes. In other
    // sound each chunk lasts scale / rate seconds: 1000 chunks at 1152 / 44100 last about 26.1 s.
    if (Field(audioHeader, StreamSampleSizeAt) != 0 || formatTag == 1) {
        if (bytesPerSecond == 0) {
            return mending;
        }
        audioSeconds = static_cast<double>(audioBytes) / bytesPerSecond;
    } else {
        if (audioRate == 0) {
            return mending;
        }
        audioSeconds = static_cast<double>(audioChunks) * audioScale / audioRate;
    }
    const double frameSeconds = static_cast<double>(videoScale) / videoRate;
    // A difference of up to one frame, 40 ms at 25 frames a second, is normal and is neither noted
    // nor mended.
    if (std::abs(audioSeconds - videoSeconds) <= frameSeconds) {
        return mending;
    }
    // The difference is in milliseconds, positive when the sound outlasts the video. The step
    // stays ssReported unless the branch below changes the sound.
    TSoundNote note{pieceNumber, std::llround((audioSeconds - videoSeconds) * 1000),
                    TSoundStep::ssReported};
    // PCM sound is made as long as the video, to the sample, so that the next piece starts in
    // step. The last piece's sound is left as it is: nothing follows it.
    if (formatTag == 1 && blockAlign != 0 && samplesPerSecond != 0 && !lastPiece) {
        // The product is taken in floating point because frames, scale and sample rate multiplied
        // as integers could overflow 64 bits. 100 frames at 30000 / 1001 with 48,000 samples a
        // second give 160,160 samples.
        const auto samples = static_cast<std::uint64_t>(std::llround(
            static_cast<long double>(frames) * videoScale * samplesPerSecond / videoRate));
        const std::uint64_t target = samples * blockAlign;
        if (target > audioBytes) {
            // Rounded down to whole blocks, so that no sample is split between channels or chunks.
            mending.PadBytes = (target - audioBytes) / blockAlign * blockAlign;
            note.Step = TSoundStep::ssPadded;
            // Silence in chunks no larger than the piece's own, at least a frame's worth.
            const std::uint64_t frameBytes =
                static_cast<std::uint64_t>(bytesPerSecond) * videoScale / videoRate;
            const std::uint64_t chunk = std::max<std::uint64_t>(largestAudioChunk, frameBytes);
            // The chunk is capped at 16 MiB, rounded down to whole blocks and never less than one
            // block. It must not be zero, or the loop in AddPieceSteps that deals out the silence
            // would not end.
            mending.SilenceChunk = static_cast<std::uint32_t>(
                std::max<std::uint64_t>(std::min<std::uint64_t>(chunk, 1U << 24) / blockAlign, 1) *
                blockAlign);
            // 8-bit PCM is unsigned with its middle at 0x80, so zero bytes would be a loud level
            // and not silence.
            mending.Silence80 = bitsPerSample == 8;
        } else {
            mending.TrimBytes = (audioBytes - target) / blockAlign * blockAlign;
            note.Step = TSoundStep::ssTrimmed;
        }
    }
    mending.Note = note;
    return mending;
}

// What the plan knows of each stream of the joined file, from its steps.
struct TStreamTally {
    std::uint64_t Chunks = 0;
    std::uint64_t Frames = 0; // chunks but palette changes
    std::uint64_t Bytes = 0;
    // Goes into the headers as the suggested buffer size for readers.
    std::uint32_t Largest = 0;
};

// Good for one Run, which moves the plan out. It keeps a reference to the pieces, so they must
// outlive it.
class TPlanner {
public:
    TPlanner(const std::vector<TPieceIndex>& pieces, const THandlerCode& code,
             const TJoinLimits& limits)
        : Pieces(pieces), Code(code),
          Avi1Limit(std::min<std::uint64_t>(limits.Avi1Limit, 0xFFFFFFFF)),
          PartLimit(std::min<std::uint64_t>(limits.RiffPartLimit, 0xFFFFFFFF)) {}

    TJoinLayout Run();

private:
    const std::vector<TPieceIndex>& Pieces;
    THandlerCode Code;
    std::uint64_t Avi1Limit;
    std::uint64_t PartLimit;
    // Filled in stages: stream types, then steps, then the tallies, and last the parts and the
    // head, each stage reading the ones before it.
    TJoinPlan Plan;
    std::vector<TStreamTally> Tallies;
    // The first video stream's place in the first piece, which is its place in the joined file
    // too; 0 when there is none.
    std::size_t Video = 0;

    void AddPieceSteps(std::size_t piece, const std::vector<std::uint8_t>& map);
    // The stream's length in its own units: frames, or samples of a sample-size stream.
    std::uint64_t StreamLength(std::size_t stream, std::size_t firstStep,
                               std::size_t stepCount) const;
    std::vector<std::uint8_t> MakeHead(std::size_t superEntries) const;
    void LayOutParts(std::uint64_t headBytes);
    // The bytes of each stream's standard index in the part.
    std::vector<std::uint64_t> PartIndexBytes(const TJoinPlan::TPart& part) const;
};

// Appends one piece's chunks as steps in file order, less any sound trimmed from its end, then any
// silence. Plan.StreamTypes must be complete by now, because the silence takes its chunk type from
// there.
void TPlanner::AddPieceSteps(std::size_t piece, const std::vector<std::uint8_t>& map) {
    const TPieceIndex& index = Pieces[piece];
    const TSoundMending mending = MendSound(index, piece, piece + 1 == Pieces.size());
    if (mending.Note) {
        Plan.SoundNotes.push_back(*mending.Note);
    }
    const auto audio = FirstOfKind(index, TStreamKind::skAudio);
    // Trimming cuts whole chunks from the end of the piece's sound, and the rest from the last
    // chunk that keeps some.
    std::size_t cutFrom = index.Chunks.size();
    std::uint32_t cutSize = 0;
    if (mending.TrimBytes > 0) {
        std::uint64_t left = mending.TrimBytes;
        // Walks back from the end. With sound chunks of 100, 100 and 100 bytes and 150 to trim,
        // the last goes whole and leaves 50, so cutFrom ends on the middle one with cutSize 50.
        // MendSound asks for a trim only when there is an audio stream, so audio has a value here.
        for (std::size_t chunk = index.Chunks.size(); chunk-- > 0 && left > 0;) {
            if (index.Chunks[chunk].Stream != *audio) {
                continue;
            }
            cutFrom = chunk;
            const std::uint32_t size = index.Chunks[chunk].Size;
            cutSize = size > left ? static_cast<std::uint32_t>(size - left) : 0;
            left -= std::min<std::uint64_t>(left, size);
        }
    }
    for (std::size_t number = 0; number < index.Chunks.size(); ++number) {
        const TPieceChunk& chunk = index.Chunks[number];
        // A chunk numbered for a stream the piece's headers don't list has no place in the joined
        // file and is left out.
        if (chunk.Stream >= map.size()) {
            continue;
        }
        std::uint32_t size = chunk.Size;
        if (audio && chunk.Stream == *audio && number >= cutFrom) {
            // The chunk at cutFrom keeps its first cutSize bytes, and the sound chunks after it
            // are dropped. Other streams' chunks past cutFrom stay.
            size = number == cutFrom ? cutSize : 0;
            if (size == 0) {
                continue;
            }
        }
        const std::uint8_t stream = map[chunk.Stream];
        std::uint8_t flags = chunk.KeyFrame ? sfKeyFrame : 0;
        // A chunk that keeps its number and size can be copied along with its own header, which
        // lets WriteJoin merge neighbouring chunks into one long copy.
        if (stream != chunk.Stream || size != chunk.Size) {
            flags |= sfNewHeader;
        }
        std::array<char, 2> type = chunk.Type;
        // The type is written into "idx1" and into new chunk headers, so an index entry that gave
        // none gets the usual one for its kind.
        if (type[0] == 0 && type[1] == 0) {
            type = UsualType(index.Streams[chunk.Stream].Kind);
        }
        Plan.Steps.push_back({chunk.Offset, size, type, stream, flags});
    }
    // The silence comes after the piece's last chunk and before the next piece's first. 176,400
    // bytes in chunks of 7,056 make 25 steps. Both numbers are whole blocks, so a shorter last
    // chunk is too. The steps' offset of 0 is never read, since sfSilence makes the writer fill
    // instead of copy.
    if (mending.PadBytes > 0) {
        const std::uint8_t stream = map[*audio];
        const std::uint8_t flags =
            sfKeyFrame | sfNewHeader | sfSilence | (mending.Silence80 ? sfSilence80 : 0);
        for (std::uint64_t left = mending.PadBytes; left > 0;) {
            const auto size =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(left, mending.SilenceChunk));
            Plan.Steps.push_back({0, size, Plan.StreamTypes[stream], stream, flags});
            left -= size;
        }
    }
}

// Counts over the steps firstStep to firstStep + stepCount, so the same method serves the whole
// file and a single part.
std::uint64_t TPlanner::StreamLength(std::size_t stream, std::size_t firstStep,
                                     std::size_t stepCount) const {
    const auto& header = Pieces.front().Streams[stream].Header;
    std::uint64_t chunks = 0;
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;
    for (std::size_t step = firstStep; step < firstStep + stepCount; ++step) {
        const auto& s = Plan.Steps[step];
        if (s.Stream == stream) {
            ++chunks;
            frames += IsPaletteChange(s.Type) ? 0 : 1;
            bytes += s.Size;
        }
    }
    // Video is measured in frames even if its header gives a sample size.
    if (Pieces.front().Streams[stream].Kind == TStreamKind::skVideo) {
        return frames;
    }
    const std::uint32_t sampleSize = Field(header, StreamSampleSizeAt);
    // 176,400 bytes with a sample size of 4 are 44,100 units. A sample size of 0 means that each
    // chunk is one unit.
    return sampleSize != 0 ? bytes / sampleSize : chunks;
}

// Three chunks of a stream take 32 + 3 * 8 = 56 bytes. A stream with no chunks in the part gets 0,
// and the writer leaves its index out in the same way.
std::vector<std::uint64_t> TPlanner::PartIndexBytes(const TJoinPlan::TPart& part) const {
    std::vector<std::uint64_t> entries(Tallies.size(), 0);
    for (std::size_t step = part.FirstStep; step < part.FirstStep + part.StepCount; ++step) {
        ++entries[Plan.Steps[step].Stream];
    }
    for (auto& bytes : entries) {
        bytes = bytes == 0 ? 0 : StandardIndexHead + 8 * bytes;
    }
    return entries;
}

// The first part's bytes up to its first chunk. An OpenDML file's super indexes have room for
// `superEntries` entries each, filled from the parts when they are laid out.
std::vector<std::uint8_t> TPlanner::MakeHead(std::size_t superEntries) const {
    // The length of the result must depend on superEntries and the streams but never on
    // Plan.Parts, because Run measures the head before the parts are known and builds it again
    // afterwards. Only the values inside change between the two.
    const TPieceIndex& first = Pieces.front();
    const bool openDml = superEntries > 0;
    std::vector<std::uint8_t> head;
    // Returns where the list's size field lies: the 12 bytes just written hold it 8 before their
    // end. The size stays 0 until closeList or the caller sets it.
    const auto openList = [&head](std::string_view code, std::string_view type) {
        PutCode(head, code);
        PutWord32(head, 0);
        PutCode(head, type);
        return head.size() - 8;
    };
    // A list's size counts what follows the size field, the list's type included.
    const auto closeList = [&head](std::size_t sizeAt) {
        SetWord32(head, sizeAt, static_cast<std::uint32_t>(head.size() - sizeAt - 4));
    };
    // Odd data is followed by a zero to keep chunks on even offsets, and the size doesn't count
    // that byte.
    const auto putChunk = [&head](std::string_view code, std::span<const std::uint8_t> data) {
        PutCode(head, code);
        PutWord32(head, static_cast<std::uint32_t>(data.size()));
        head.insert(head.end(), data.begin(), data.end());
        if (data.size() % 2 != 0) {
            head.push_back(0);
        }
    };
    const std::size_t riffAt = openList("RIFF", "AVI ");
    const std::size_t headerListAt = openList("LIST", "hdrl");

    const TJoinPlan::TPart* firstPart = Plan.Parts.empty() ? nullptr : &Plan.Parts.front();
    // Each part's standard index of each stream, in bytes; none for a stream without chunks there.
    std::vector<std::vector<std::uint64_t>> indexBytes;
    // Worked out beforehand for each part, because the place of one stream's index depends on the
    // sizes of those after it.
    if (openDml) {
        for (const auto& part : Plan.Parts) {
            indexBytes.push_back(PartIndexBytes(part));
        }
    }
    std::uint32_t largest = 0;
    for (const auto& tally : Tallies) {
        largest = std::max(largest, tally.Largest);
    }
    std::vector<std::uint8_t> mainHeader = first.MainHeader;
    // A short main header is filled with zeros to the standard 56 bytes, so the fields set below
    // exist.
    mainHeader.resize(std::max<std::size_t>(mainHeader.size(), 56));
    SetWord32(mainHeader, MainFlagsAt,
              AvifHasIndex | (Field(mainHeader, MainFlagsAt) & KeptMainFlags));
    // In an OpenDML file this field counts the first part's frames only, for readers that know
    // nothing of further parts; "dmlh" below holds the count for the whole file.
    SetWord32(mainHeader, MainTotalFramesAt,
              static_cast<std::uint32_t>(openDml && firstPart
                                             ? StreamLength(Video, 0, firstPart->StepCount)
                                             : Plan.VideoFrames));
    SetWord32(mainHeader, MainStreamsAt, static_cast<std::uint32_t>(first.Streams.size()));
    // The largest chunk's data and its 8-byte header.
    SetWord32(mainHeader, MainBufferSizeAt, largest + 8);
    putChunk("avih", mainHeader);

    for (std::size_t stream = 0; stream < first.Streams.size(); ++stream) {
        const TPieceStream& piece = first.Streams[stream];
        const std::size_t streamListAt = openList("LIST", "strl");
        std::vector<std::uint8_t> header = piece.Header;
        // 48 bytes reach just past the sample size, the last field used here.
        header.resize(std::max<std::size_t>(header.size(), 48));
        if (stream == Video) {
            // Only the stream header takes the chosen code; the format chunk goes out as the first
            // piece has it.
            std::copy(Code.begin(), Code.end(), header.begin() + StreamHandlerAt);
        }
        SetWord32(header, StreamLengthAt,
                  static_cast<std::uint32_t>(StreamLength(stream, 0, Plan.Steps.size())));
        SetWord32(header, StreamBufferSizeAt, Tallies[stream].Largest);
        putChunk("strh", header);
        putChunk("strf", piece.Format);
        // Put in without a header or padding, so these bytes must already be whole chunks.
        head.insert(head.end(), piece.MoreChunks.begin(), piece.MoreChunks.end());
        if (openDml) {
            std::vector<std::uint8_t> index;
            // The entry size in 32-bit words: a 64-bit offset, the index's size and the stream's
            // length in that part make four, or 16 bytes.
            PutWord16(index, 4);
            index.push_back(0);
            index.push_back(0); // an index of indexes
            const std::size_t usedAt = index.size();
            PutWord32(index, 0);
            PutStreamCode(index, stream, Plan.StreamTypes[stream]);
            index.resize(24, 0);
            std::uint32_t used = 0;
            for (std::size_t part = 0; part < Plan.Parts.size(); ++part) {
                const std::uint64_t bytes = indexBytes[part][stream];
                if (bytes == 0) {
                    continue;
                }
                // A part ends with its streams' standard indexes in stream order, the first
                // part then with "idx1".
                std::uint64_t after = 0;
                // Finds the index's place by counting back from the part's end. In a first part of
                // 10,000 bytes with 3 chunks of stream 0 and 2 of stream 1, the indexes take 56
                // and 48 bytes and "idx1" 8 + 16 * 5 = 88. Stream 0's index then starts at 10,000
                // - 192 = 9,808 and stream 1's at 9,864. The order must stay the one WriteJoin
                // writes in.
                for (std::size_t later = stream; later < first.Streams.size(); ++later) {
                    after += indexBytes[part][later];
                }
                if (part == 0) {
                    after += 8 + 16 * std::uint64_t{Plan.Parts[part].StepCount};
                }
                PutWord64(index, Plan.Parts[part].Start + Plan.Parts[part].Size - after);
                PutWord32(index, static_cast<std::uint32_t>(bytes));
                PutWord32(index,
                          static_cast<std::uint32_t>(StreamLength(
                              stream, Plan.Parts[part].FirstStep, Plan.Parts[part].StepCount)));
                ++used;
            }
            // Parts without chunks of this stream were skipped, so the count can be lower than the
            // number of parts.
            SetWord32(index, usedAt, used);
            // The room not used is zeros. The fixed size keeps the head's length independent of
            // the parts.
            index.resize(24 + 16 * superEntries, 0);
            putChunk("indx", index);
        }
        closeList(streamListAt);
    }
    if (openDml) {
        const std::size_t extendedAt = openList("LIST", "odml");
        std::vector<std::uint8_t> extended;
        PutWord32(extended, static_cast<std::uint32_t>(Plan.VideoFrames));
        extended.resize(ExtendedHeaderSize, 0);
        putChunk("dmlh", extended);
        closeList(extendedAt);
    }
    closeList(headerListAt);
    const std::size_t movieAt = openList("LIST", "movi");
    // Without parts this is a measuring call, and the two sizes may stay 0. Otherwise they come
    // from the part, since they cover data that lies beyond the head.
    if (firstPart) {
        SetWord32(head, riffAt, static_cast<std::uint32_t>(firstPart->Size - 8));
        SetWord32(head, movieAt, static_cast<std::uint32_t>(firstPart->MovieSize));
    }
    return head;
}

// Fills the parts, each as large as the part limit lets it grow; the first one begins with
// `headBytes` and ends with "idx1".
void TPlanner::LayOutParts(std::uint64_t headBytes) {
    // The sizes summed up here must match what WriteJoin puts out for a part: its header, chunks,
    // standard indexes and, in the first part, "idx1".
    Plan.Parts.clear();
    const std::size_t streams = Tallies.size();
    std::vector<std::uint64_t> entries(streams, 0);
    TJoinPlan::TPart part;
    std::uint64_t used = headBytes + 8; // "idx1"'s header
    std::uint64_t start = 0;
    const auto close = [&](std::size_t endStep) {
        part.StepCount = endStep - part.FirstStep;
        part.Size = used;
        part.Start = start;
        // A later part begins with 24 bytes, the "RIFF" and the "LIST" header of 12 each. Whether
        // this is the first part is read from Plan.Parts, so it must happen before the push_back
        // below.
        const std::uint64_t firstBytes = Plan.Parts.empty() ? headBytes : 24;
        const std::uint64_t oldIndex =
            Plan.Parts.empty() ? 8 + 16 * std::uint64_t{part.StepCount} : 0;
        // The "movi" list holds the chunks and the standard indexes but not "idx1". The 4 is the
        // list's type, which lies within firstBytes yet counts in the list's size.
        part.MovieSize = part.Size - firstBytes + 4 - oldIndex;
        start += part.Size;
        Plan.Parts.push_back(part);
        part = {};
        part.FirstStep = endStep;
        std::fill(entries.begin(), entries.end(), 0);
        used = 24;
    };
    for (std::size_t step = 0; step < Plan.Steps.size(); ++step) {
        const auto& s = Plan.Steps[step];
        const auto grows = [&] {
            // Besides its own bytes a chunk costs 8 for its standard index entry, 32 more when it
            // is its stream's first in the part, and 16 for "idx1" in the first part: up to 56 in
            // total.
            return ChunkBytes(s.Size) + 8 + (entries[s.Stream] == 0 ? StandardIndexHead : 0) +
                   (Plan.Parts.empty() ? 16 : 0);
        };
        // A part takes at least one step, so a chunk too large for the limit gets a part to itself
        // and no empty part is closed.
        if (used + grows() > PartLimit && step > part.FirstStep) {
            close(step);
        }
        // Asked again and not kept from above, because close has reset the entries and may have
        // ended the first part, which changes the cost.
        used += grows();
        ++entries[s.Stream];
    }
    // Runs even when there are no steps, so there is at least one part afterwards and Run can read
    // the last one.
    close(Plan.Steps.size());
}

TJoinLayout TPlanner::Run() {
    TJoinLayout layout;
    if (Pieces.empty()) {
        layout.Refusal = TLayoutRefusal::lrStreamsDiffer;
        return layout;
    }
    const TPieceIndex& first = Pieces.front();
    std::vector<std::vector<std::uint8_t>> maps;
    for (std::size_t piece = 0; piece < Pieces.size(); ++piece) {
        auto map = MapStreams(first, Pieces[piece]);
        // More than 100 streams can't be numbered in a chunk code's two digits. The first piece
        // goes through this check too.
        if (!map || first.Streams.size() > 100) {
            layout.Refusal = TLayoutRefusal::lrStreamsDiffer;
            layout.RefusedPiece = piece;
            return layout;
        }
        maps.push_back(std::move(*map));
    }
    Video = FirstOfKind(first, TStreamKind::skVideo).value_or(0);
    Plan.Scale = first.Streams.empty() ? 0 : Field(first.Streams[Video].Header, StreamScaleAt);
    Plan.Rate = first.Streams.empty() ? 0 : Field(first.Streams[Video].Header, StreamRateAt);
    // The type of a stream's first chunk in the first piece, palette changes aside, is kept for
    // its indexes and silence, so video in "db" chunks isn't listed as "dc".
    for (std::size_t stream = 0; stream < first.Streams.size(); ++stream) {
        std::array<char, 2> type = UsualType(first.Streams[stream].Kind);
        for (const auto& chunk : first.Chunks) {
            if (chunk.Stream == stream && !IsPaletteChange(chunk.Type) && chunk.Type[0] != 0) {
                type = chunk.Type;
                break;
            }
        }
        Plan.StreamTypes.push_back(type);
    }
    std::size_t chunks = 0;
    for (const auto& piece : Pieces) {
        chunks += piece.Chunks.size();
    }
    Plan.Steps.reserve(chunks);
    for (std::size_t piece = 0; piece < Pieces.size(); ++piece) {
        // With the closing entry after the loop, piece n owns the steps from PieceSteps[n] up to
        // PieceSteps[n + 1]. A piece that adds none has equal bounds.
        Plan.PieceSteps.push_back(Plan.Steps.size());
        AddPieceSteps(piece, maps[piece]);
    }
    Plan.PieceSteps.push_back(Plan.Steps.size());
    Tallies.assign(first.Streams.size(), {});
    for (const auto& step : Plan.Steps) {
        auto& tally = Tallies[step.Stream];
        ++tally.Chunks;
        tally.Bytes += step.Size;
        tally.Largest = std::max(tally.Largest, step.Size);
    }
    if (!first.Streams.empty()) {
        Plan.VideoFrames = StreamLength(Video, 0, Plan.Steps.size());
    }

    // AVI 1.0 where the whole file stays within its limit.
    std::uint64_t movie = 0;
    for (const auto& step : Plan.Steps) {
        movie += ChunkBytes(step.Size);
    }
    // Only the length counts here. With no parts yet, the sizes within this head are still 0.
    const std::uint64_t avi1Head = MakeHead(0).size();
    const std::uint64_t avi1Size = avi1Head + movie + 8 + 16 * std::uint64_t{Plan.Steps.size()};
    if (avi1Size <= Avi1Limit) {
        // The part must be in the plan before MakeHead runs again, since the "RIFF" and "movi"
        // sizes are taken from it.
        Plan.Parts.push_back({0, Plan.Steps.size(), 0, avi1Size, 4 + movie});
        Plan.Head = MakeHead(0);
        Plan.Size = avi1Size;
        layout.Plan = std::move(Plan);
        return layout;
    }
    // OpenDML: the super indexes need an entry for each part, and the parts depend on the
    // header's size; room for more entries only makes the header larger, so this ends.
    Plan.OpenDml = true;
    std::size_t entries = 1;
    // Starts with room for one part. If the steps need three, the head is made again with room for
    // three, and should its growth push them into a fourth, once more with room for four. Fewer
    // parts than entries is fine.
    for (;;) {
        Plan.Parts.clear();
        LayOutParts(MakeHead(entries).size());
        if (Plan.Parts.size() <= entries) {
            break;
        }
        entries = Plan.Parts.size();
    }
    // Made with the same number of entries as the last measuring call, so its length is the one
    // the parts were laid out with.
    Plan.Head = MakeHead(entries);
    Plan.Size = Plan.Parts.back().Start + Plan.Parts.back().Size;
    layout.Plan = std::move(Plan);
    return layout;
}

// The joined file's bytes on their way to the sink: the plan's own bytes gathered into large
// appends, and copies of a piece's bytes that follow one another merged into one.
class TJoinOutput {
public:
    explicit TJoinOutput(TJoinSink& sink) : Sink(sink) { Made.reserve(MadeBlock); }

    // The first failure, kept from then on; later bytes are dropped. Bytes may still be waiting,
    // so only the status after Finish speaks for the whole output.
    const TFileStatus& Status() const { return Failure; }

    void Bytes(std::span<const std::uint8_t> bytes) {
        // A waiting copy comes before these bytes in the file, so it has to go out first.
        FlushCopy();
        Made.insert(Made.end(), bytes.begin(), bytes.end());
        if (Made.size() >= MadeBlock) {
            FlushMade();
        }
    }

    void Fill(std::uint64_t count, std::uint8_t value) {
        FlushCopy();
        while (count > 0) {
            // Made room before the subtraction below, which would give 0 and no progress on a full
            // block, or wrap past it.
            if (Made.size() >= MadeBlock) {
                FlushMade();
            }
            const auto part =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, MadeBlock - Made.size()));
            Made.insert(Made.end(), part, value);
            count -= part;
        }
    }

    // A copy of `length` bytes at `offset` of the piece, followed by a pad byte when `pad` is
    // set: the piece's own where its next copy begins after it, else a zero.
    void Copy(std::size_t piece, std::uint64_t offset, std::uint64_t length, bool pad) {
        // A chunk at 100 with 13 bytes and a pad ends at 113. If the next copy starts at 114, the
        // run simply goes on and takes the piece's own pad byte with it. If not, FlushCopy sends
        // 100 to 113 and adds a zero.
        if (Copying && Source.Piece == piece && Source.End + (Source.Pad ? 1 : 0) == offset) {
            Source.End = offset + length;
            Source.Pad = pad;
            return;
        }
        // The order matters: FlushCopy may leave a pad byte in Made, which has to reach the sink
        // before the new copy.
        FlushCopy();
        FlushMade();
        Copying = true;
        Source = {piece, offset, offset + length, pad};
    }

    // Must be called after the last bytes, or a waiting copy and the gathered bytes are lost.
    void Finish() {
        FlushCopy();
        FlushMade();
    }

private:
    static constexpr std::size_t MadeBlock = 1024 * 1024;
    struct TSource {
        std::size_t Piece = 0;
        std::uint64_t Start = 0;
        std::uint64_t End = 0;
        bool Pad = false;
    };
    TJoinSink& Sink;
    // Empty while a copy is waiting, because Copy sends it out first. FlushCopy relies on this
    // when it appends without looking at Made.
    std::vector<std::uint8_t> Made;
    bool Copying = false;
    TSource Source;
    TFileStatus Failure;

    void FlushMade() {
        if (!Made.empty() && !Failure) {
            Failure = Sink.Append(Made);
        }
        // Cleared after a failure too, so that memory doesn't grow with bytes that won't be
        // written.
        Made.clear();
    }

    void FlushCopy() {
        if (!Copying) {
            return;
        }
        Copying = false;
        if (Source.End > Source.Start && !Failure) {
            Failure = Sink.AppendFrom(Source.Piece, Source.Start, Source.End - Source.Start);
        }
        if (Source.Pad) {
            Made.push_back(0);
        }
    }
};

void PutChunkHeader(std::vector<std::uint8_t>& out, const TJoinPlan::TStep& step) {
    PutStreamCode(out, step.Stream, step.Type);
    // The size is the data's alone, without the header or the pad byte.
    PutWord32(out, step.Size);
}

// Writes a standard index or "idx1" through `out` in blocks, from the part's chunks.
class TIndexBlock {
public:
    // The extra 64 bytes take an index header and the entry that crosses the block's size, so the
    // buffer needn't grow before it spills.
    explicit TIndexBlock(TJoinOutput& out) : Out(out) { Bytes.reserve(Block + 64); }
    std::vector<std::uint8_t> Bytes;
    void Spill(bool always = false) {
        if (always || Bytes.size() >= Block) {
            Out.Bytes(Bytes);
            Bytes.clear();
        }
    }

private:
    static constexpr std::size_t Block = 256 * 1024;
    TJoinOutput& Out;
};

} // namespace

TJoinLayout PlanJoin(const std::vector<TPieceIndex>& pieces, const THandlerCode& code,
                     const TJoinLimits& limits) {
    return TPlanner(pieces, code, limits).Run();
}

// Writes strictly from front to back, each part as header, chunks, standard indexes and, in the
// first part, "idx1". The plan's piece numbers are handed to the sink, which must know the pieces
// in the order they were planned in. The first failure ends the loops, and its status is returned.
TFileStatus WriteJoin(const TJoinPlan& plan, TJoinSink& sink) {
    TJoinOutput out(sink);
    // Only ever moves forward, across parts too, since steps are in piece order and a part may end
    // in the middle of a piece.
    std::size_t piece = 0;
    const std::size_t streams = plan.StreamTypes.size();
    for (std::size_t partNumber = 0; partNumber < plan.Parts.size() && !out.Status();
         ++partNumber) {
        const auto& part = plan.Parts[partNumber];
        // Where the part's movie data begins in the joined file.
        std::uint64_t movieData = 0;
        if (partNumber == 0) {
            out.Bytes(plan.Head);
            movieData = plan.Head.size();
        } else {
            // These 24 bytes are the ones LayOutParts reckons for a later part.
            std::vector<std::uint8_t> header;
            PutCode(header, "RIFF");
            PutWord32(header, static_cast<std::uint32_t>(part.Size - 8));
            PutCode(header, "AVIX");
            PutCode(header, "LIST");
            PutWord32(header, static_cast<std::uint32_t>(part.MovieSize));
            PutCode(header, "movi");
            out.Bytes(header);
            movieData = part.Start + header.size();
        }
        const std::size_t end = part.FirstStep + part.StepCount;
        std::vector<std::uint8_t> chunkHeader;
        for (std::size_t number = part.FirstStep; number < end && !out.Status(); ++number) {
            // A loop and not a single test, so that pieces without steps are passed over. The last
            // bound is the number of steps, which keeps piece within range.
            while (plan.PieceSteps[piece + 1] <= number) {
                ++piece;
            }
            const auto& step = plan.Steps[number];
            const bool pad = (step.Size & 1) != 0;
            if ((step.Flags & sfNewHeader) == 0) {
                // A step's offset is that of the chunk's header in its piece, so header and data
                // go as one copy.
                out.Copy(piece, step.Offset, 8 + std::uint64_t{step.Size}, pad);
                continue;
            }
            chunkHeader.clear();
            PutChunkHeader(chunkHeader, step);
            out.Bytes(chunkHeader);
            if ((step.Flags & sfSilence) != 0) {
                // The pad byte is filled along with the silence and takes the same value.
                out.Fill(step.Size + (pad ? 1 : 0), (step.Flags & sfSilence80) != 0 ? 0x80 : 0);
            } else {
                out.Copy(piece, step.Offset + 8, step.Size, pad);
            }
        }
        TIndexBlock index(out);
        if (plan.OpenDml) {
            // Stream order, with streams that have no chunks here left out, is what the super
            // index offsets in MakeHead assume.
            for (std::size_t stream = 0; stream < streams && !out.Status(); ++stream) {
                std::uint32_t entries = 0;
                for (std::size_t number = part.FirstStep; number < end; ++number) {
                    // The count goes into the index's header, ahead of the entries, so it takes a
                    // pass of its own.
                    entries += plan.Steps[number].Stream == stream ? 1 : 0;
                }
                if (entries == 0) {
                    continue;
                }
                auto& bytes = index.Bytes;
                PutStreamCode(bytes, stream, {'i', 'x'});
                // PutStreamCode has written the number first, "01ix"; swapping the two halves
                // gives "ix01".
                std::rotate(bytes.end() - 4, bytes.end() - 2, bytes.end()); // "ix##"
                PutWord32(bytes, 24 + 8 * entries);
                // Two 32-bit words an entry: the data's offset and its size.
                PutWord16(bytes, 2);
                bytes.push_back(0);
                bytes.push_back(1); // an index of chunks
                PutWord32(bytes, entries);
                PutStreamCode(bytes, stream, plan.StreamTypes[stream]);
                // Entries count from the part's start, which keeps them within 32 bits.
                PutWord64(bytes, part.Start);
                PutWord32(bytes, 0);
                std::uint64_t at = movieData;
                for (std::size_t number = part.FirstStep; number < end; ++number) {
                    const auto& step = plan.Steps[number];
                    if (step.Stream == stream) {
                        // Points at the chunk's data, past its 8-byte header, unlike "idx1", which
                        // points at the header.
                        PutWord32(bytes, static_cast<std::uint32_t>(at + 8 - part.Start));
                        PutWord32(bytes, step.Size |
                                             ((step.Flags & sfKeyFrame) != 0 ? 0 : NotKeyFrameBit));
                        index.Spill();
                    }
                    // Moves on for the other streams' chunks as well, since they lie in between.
                    at += ChunkBytes(step.Size);
                }
            }
        }
        if (partNumber == 0) {
            // "idx1" counts from the "movi" list's code, as most writers do.
            const std::uint64_t movieCode = plan.Head.size() - 4;
            auto& bytes = index.Bytes;
            PutCode(bytes, "idx1");
            PutWord32(bytes, static_cast<std::uint32_t>(16 * part.StepCount));
            std::uint64_t at = movieData;
            for (std::size_t number = part.FirstStep; number < end; ++number) {
                const auto& step = plan.Steps[number];
                PutStreamCode(bytes, step.Stream, step.Type);
                PutWord32(bytes, (step.Flags & sfKeyFrame) != 0 ? KeyFrameFlag : 0);
                // The first chunk's offset is 4, just past the "movi" code.
                PutWord32(bytes, static_cast<std::uint32_t>(at - movieCode));
                PutWord32(bytes, step.Size);
                index.Spill();
                at += ChunkBytes(step.Size);
            }
        }
        // Sends what is left below a full block. It must come before the next part's header, and
        // index ends with this pass of the loop.
        index.Spill(true);
    }
    out.Finish();
    return out.Status();
}

} // namespace fourmend
