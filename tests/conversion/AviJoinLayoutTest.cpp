// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The joined file as planned and written: every chunk of every piece in order, stream numbers
// and headers the first piece's, AVI 1.0 or OpenDML parts by the limits, PCM sound mended, and
// files beyond 4 GiB, checked by their structure alone.

#include "AviJoinLayout.h"
#include "AviPieceWriter.h"
#include "AviStructure.h"
#include "RiffBytes.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;
using TBytes = std::vector<std::uint8_t>;

TPieceIndex IndexOf(const TBytes& file) {
    auto reading = ReadPieceIndex(
        [&](std::uint64_t offset, std::span<std::uint8_t> bytes) -> TFileStatus {
            std::memcpy(bytes.data(), file.data() + offset, bytes.size());
            return std::nullopt;
        },
        file.size());
    EXPECT_TRUE(reading.Index);
    return reading.Index ? std::move(*reading.Index) : TPieceIndex{};
}

// Keeps the joined file in memory, copying from the pieces' bytes.
class TMemorySink final : public TJoinSink {
public:
    explicit TMemorySink(const std::vector<TBytes>& pieces) : Pieces(pieces) {}

    TFileStatus Append(std::span<const std::uint8_t> bytes) override {
        Out.insert(Out.end(), bytes.begin(), bytes.end());
        return std::nullopt;
    }

    TFileStatus AppendFrom(std::size_t piece, std::uint64_t offset, std::uint64_t length) override {
        ++Copies;
        EXPECT_LE(offset + length, Pieces.at(piece).size());
        const auto from = Pieces[piece].begin() + static_cast<std::ptrdiff_t>(offset);
        Out.insert(Out.end(), from, from + static_cast<std::ptrdiff_t>(length));
        return std::nullopt;
    }

    const std::vector<TBytes>& Pieces;
    TBytes Out;
    int Copies = 0;
};

struct TJoined {
    TJoinPlan Plan;
    TBytes File;
    TCheckedAvi Avi;
    int Copies = 0;
};

TJoined Join(const std::vector<TBytes>& pieces, const TJoinLimits& limits = {}) {
    std::vector<TPieceIndex> indexes;
    for (const auto& piece : pieces) {
        indexes.push_back(IndexOf(piece));
    }
    auto layout = PlanJoin(indexes, NewCompressedCode, limits);
    EXPECT_TRUE(layout.Plan);
    if (!layout.Plan) {
        return {};
    }
    TMemorySink sink(pieces);
    EXPECT_EQ(WriteJoin(*layout.Plan, sink), std::nullopt);
    EXPECT_EQ(sink.Out.size(), layout.Plan->Size);
    TJoined joined{std::move(*layout.Plan), std::move(sink.Out), {}, sink.Copies};
    joined.Avi = CheckAviStructure(joined.File);
    return joined;
}

// A chunk's code (its stream numbered as in the joined file), data and keyframe flag.
struct TContent {
    std::string Code;
    TBytes Data;
    bool KeyFrame = false;
    friend bool operator==(const TContent&, const TContent&) = default;
};

std::vector<TContent> ContentOf(const TBytes& file, const std::vector<TCheckedChunk>& chunks) {
    std::vector<TContent> content;
    for (const auto& chunk : chunks) {
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(chunk.Offset + 8);
        content.push_back({chunk.Code, TBytes(data, data + chunk.Size), chunk.KeyFrame});
    }
    return content;
}

// The pieces' chunks one after the other, each stream numbered as the first piece numbers the
// streams of its kind.
std::vector<TContent> PiecesContent(const std::vector<TBytes>& pieces) {
    const TPieceIndex first = IndexOf(pieces.front());
    std::vector<TContent> content;
    for (const auto& piece : pieces) {
        const TPieceIndex index = IndexOf(piece);
        for (const auto& chunk : index.Chunks) {
            const TStreamKind kind = index.Streams[chunk.Stream].Kind;
            std::size_t stream = 0;
            while (first.Streams[stream].Kind != kind) {
                ++stream;
            }
            const auto data = piece.begin() + static_cast<std::ptrdiff_t>(chunk.Offset + 8);
            content.push_back({std::string{char('0' + stream / 10), char('0' + stream % 10),
                                           chunk.Type[0], chunk.Type[1]},
                               TBytes(data, data + chunk.Size), chunk.KeyFrame});
        }
    }
    return content;
}

TAviPieceShape Piece(std::size_t frames, std::size_t seed, bool audio = true) {
    TAviPieceShape shape;
    if (audio) {
        shape.Audio = TPieceAudioShape{};
    }
    shape.Chunks = FrameChunks(frames, static_cast<std::uint32_t>(301 + seed), 3, audio ? 640 : 0);
    shape.Content = [seed](std::size_t chunk, std::span<std::uint8_t> data) {
        std::fill(data.begin(), data.end(), static_cast<std::uint8_t>(seed * 31 + chunk));
    };
    return shape;
}

// Every chunk of every piece, in order, byte for byte with its keyframe flag, under the first
// piece's stream numbers; the headers the first piece's with the code and the whole lengths; AVI
// 1.0 with one index up to its limit, OpenDML parts within theirs beyond it; a piece whose
// streams keep their numbers copied in one go.
TEST(AviJoinLayout, JoinsEveryChunkOfEveryPieceInOrder) {
    auto audioFirst = Piece(12, 2);
    audioFirst.AudioFirst = true;
    auto openDml = Piece(20, 3);
    openDml.Index = TPieceIndexKind::ikOpenDml;
    openDml.ChunksPerPart = 9;
    struct TCase {
        const char* What;
        std::vector<TAviPieceShape> Pieces;
        TJoinLimits Limits;
        bool OpenDml;
        int MostCopies;
    };
    const TJoinLimits small{20000, 8000};
    const std::vector<TCase> cases = {
        {"three pieces", {Piece(10, 0), Piece(15, 1), Piece(5, 2)}, {}, false, 3},
        {"a piece of the sound's stream first", {Piece(10, 0), audioFirst}, {}, false, 1 + 24},
        {"an OpenDML piece in five parts", {Piece(10, 0), openDml}, {}, false, 1 + 5},
        {"beyond the AVI 1.0 limit", {Piece(10, 0), openDml, Piece(15, 1)}, small, true, 64},
        {"no sound, beyond the limit", {Piece(40, 0, false), Piece(40, 1, false)}, small, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<TBytes> pieces;
        for (const auto& shape : c.Pieces) {
            pieces.push_back(AviPieceBytes(shape));
        }
        const TJoined joined = Join(pieces, c.Limits);
        EXPECT_EQ(joined.Avi.Problems, std::vector<std::string>{});
        EXPECT_EQ(ContentOf(joined.File, joined.Avi.Chunks), PiecesContent(pieces));
        EXPECT_LE(joined.Copies, c.MostCopies);
        EXPECT_EQ(joined.Plan.OpenDml, c.OpenDml);
        EXPECT_EQ(joined.Avi.OpenDml, c.OpenDml);
        const std::uint64_t limit = c.OpenDml ? c.Limits.RiffPartLimit : c.Limits.Avi1Limit;
        for (const auto size : joined.Avi.PartSizes) {
            EXPECT_LE(size, limit);
        }
        EXPECT_EQ(joined.Avi.PartSizes.size() > 1, c.OpenDml);

        std::uint32_t frames = 0;
        std::uint32_t firstPartFrames = 0;
        std::uint64_t soundBytes = 0;
        std::uint32_t largest = 0;
        for (const auto& chunk : joined.Avi.Chunks) {
            largest = std::max(largest, chunk.Size);
            if (chunk.Code.substr(2) == "dc") {
                ++frames;
                firstPartFrames += chunk.Offset < joined.Avi.PartSizes[0] ? 1 : 0;
            } else {
                soundBytes += chunk.Size;
            }
        }
        EXPECT_EQ(joined.Plan.VideoFrames, frames);
        EXPECT_EQ(joined.Avi.TotalFrames, c.OpenDml ? firstPartFrames : frames);
        EXPECT_EQ(joined.Avi.ExtendedFrames, c.OpenDml ? std::optional(frames) : std::nullopt);
        EXPECT_EQ(joined.Avi.MainFlags & 0x10, 0x10U);
        EXPECT_GE(joined.Avi.SuggestedBufferSize, largest);
        EXPECT_EQ(joined.Avi.Streams[0].Type, "vids");
        EXPECT_EQ(joined.Avi.Streams[0].Handler, "div3");
        EXPECT_EQ(joined.Avi.Streams[0].Length, frames);
        EXPECT_GE(joined.Avi.Streams[0].SuggestedBufferSize, 301U);
        if (joined.Avi.Streams.size() > 1) {
            EXPECT_EQ(joined.Avi.Streams[1].Length, soundBytes / 2);
        }
        EXPECT_EQ(joined.Plan.Rate, 25U);
        EXPECT_EQ(joined.Plan.Scale, 1U);
    }
}

// A file that fits AVI 1.0's limit to the byte stays AVI 1.0; one byte less makes it OpenDML.
TEST(AviJoinLayout, LeavesAvi1ForOpenDmlOnlyBeyondItsLimit) {
    const std::vector<TPieceIndex> pieces = {IndexOf(AviPieceBytes(Piece(10, 0))),
                                             IndexOf(AviPieceBytes(Piece(12, 1)))};
    const auto avi1 = PlanJoin(pieces, CapturedCode);
    ASSERT_TRUE(avi1.Plan);
    EXPECT_FALSE(avi1.Plan->OpenDml);
    const std::uint64_t size = avi1.Plan->Size;
    const auto atLimit = PlanJoin(pieces, CapturedCode, {size, 1ULL << 30});
    ASSERT_TRUE(atLimit.Plan);
    EXPECT_FALSE(atLimit.Plan->OpenDml);
    EXPECT_EQ(atLimit.Plan->Size, size);
    const auto beyond = PlanJoin(pieces, CapturedCode, {size - 1, 1ULL << 30});
    ASSERT_TRUE(beyond.Plan);
    EXPECT_TRUE(beyond.Plan->OpenDml);
}

// Pieces of other kinds or numbers of streams are not laid out as one file; the order of the
// streams within a piece does not matter.
TEST(AviJoinLayout, RefusesPiecesOfOtherStreams) {
    const TPieceIndex sound = IndexOf(AviPieceBytes(Piece(3, 0)));
    const TPieceIndex silent = IndexOf(AviPieceBytes(Piece(3, 0, false)));
    auto audioFirstShape = Piece(3, 0);
    audioFirstShape.AudioFirst = true;
    const TPieceIndex audioFirst = IndexOf(AviPieceBytes(audioFirstShape));
    TPieceIndex twoVideos = sound;
    twoVideos.Streams[1] = twoVideos.Streams[0];
    struct TCase {
        const char* What;
        std::vector<TPieceIndex> Pieces;
        std::optional<std::size_t> Refused;
    };
    const std::vector<TCase> cases = {
        {"sound, then none", {sound, sound, silent}, 2},
        {"none, then sound", {silent, sound}, 1},
        {"two videos for video and sound", {sound, twoVideos}, 1},
        {"the sound's stream first", {sound, audioFirst, sound}, std::nullopt},
        {"the sound's stream first in the first piece", {audioFirst, sound}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto layout = PlanJoin(c.Pieces, CapturedCode);
        EXPECT_EQ(layout.Plan.has_value(), !c.Refused);
        if (c.Refused) {
            EXPECT_EQ(layout.Refusal, TLayoutRefusal::lrStreamsDiffer);
            EXPECT_EQ(layout.RefusedPiece, *c.Refused);
        }
    }
}

// Sound that runs longer or shorter than its piece's video by more than a frame is noted; PCM
// sound is padded with silence or cut short to the sample, so that the next piece starts in
// step, but the last piece's is left as it is.
TEST(AviJoinLayout, MendsPcmSoundAndNotesTheRest) {
    // 30 frames at 25 a second: 1.2 s, of 16-bit mono sound at 8000 Hz, 640 bytes a frame.
    const auto withSound = [](std::uint32_t bytesPerFrame, TPieceAudioShape audio = {}) {
        TAviPieceShape shape = Piece(30, 0);
        shape.Audio = audio;
        shape.Chunks = FrameChunks(30, 301, 3, bytesPerFrame);
        shape.Content = [](std::size_t chunk, std::span<std::uint8_t> data) {
            std::fill(data.begin(), data.end(), static_cast<std::uint8_t>(chunk % 50 + 1));
        };
        return AviPieceBytes(shape);
    };
    TPieceAudioShape eightBit;
    eightBit.BitsPerSample = 8;
    TPieceAudioShape frames; // MPEG sound: frames of 1152 samples at 48000 Hz, 24 ms each
    frames.FormatTag = 0x55;
    frames.SampleRate = 48000;
    frames.BytesPerSecond = 16000;
    frames.BlockAlign = 1;
    frames.Scale = 1152;
    frames.Rate = 48000;
    frames.SampleSize = 0;
    const TBytes inStep = withSound(640);
    struct TCase {
        const char* What;
        std::vector<TBytes> Pieces;
        std::vector<TSoundNote> Notes;
        std::uint64_t FirstPieceSound; // bytes, as joined
        std::uint8_t Silence;
    };
    const std::vector<TCase> cases = {
        {"in step", {inStep, inStep}, {}, 19200, 0},
        {"within a frame", {withSound(650), inStep}, {}, 19500, 0},
        {"150 ms short", {withSound(560), inStep}, {{0, -150, TSoundStep::ssPadded}}, 19200, 0},
        {"150 ms long", {withSound(720), inStep}, {{0, 150, TSoundStep::ssTrimmed}}, 19200, 0},
        {"8-bit, 150 ms short",
         {withSound(280, eightBit), withSound(320, eightBit)},
         {{0, -150, TSoundStep::ssPadded}},
         9600,
         0x80},
        {"MPEG sound, 480 ms short",
         {withSound(60, frames), withSound(60, frames)},
         {{0, -480, TSoundStep::ssReported}, {1, -480, TSoundStep::ssReported}},
         1800,
         0},
        {"the last piece long",
         {inStep, withSound(720)},
         {{1, 150, TSoundStep::ssReported}},
         19200,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TJoined joined = Join(c.Pieces);
        EXPECT_EQ(joined.Avi.Problems, std::vector<std::string>{});
        ASSERT_EQ(joined.Plan.SoundNotes.size(), c.Notes.size());
        for (std::size_t note = 0; note < c.Notes.size(); ++note) {
            EXPECT_EQ(joined.Plan.SoundNotes[note].Piece, c.Notes[note].Piece);
            EXPECT_EQ(joined.Plan.SoundNotes[note].Milliseconds, c.Notes[note].Milliseconds);
            EXPECT_EQ(joined.Plan.SoundNotes[note].Step, c.Notes[note].Step);
        }
        // The joined sound: the first piece's, cut or padded, then the second's as it is.
        std::vector<TBytes> sounds;
        for (const auto& piece : c.Pieces) {
            TBytes sound;
            for (const auto& chunk : PiecesContent({piece})) {
                if (chunk.Code == "01wb") {
                    sound.insert(sound.end(), chunk.Data.begin(), chunk.Data.end());
                }
            }
            sounds.push_back(sound);
        }
        TBytes expected = sounds[0];
        expected.resize(c.FirstPieceSound, c.Silence);
        expected.insert(expected.end(), sounds[1].begin(), sounds[1].end());
        TBytes joinedSound;
        for (const auto& chunk : ContentOf(joined.File, joined.Avi.Chunks)) {
            if (chunk.Code == "01wb") {
                joinedSound.insert(joinedSound.end(), chunk.Data.begin(), chunk.Data.end());
            }
        }
        EXPECT_EQ(joinedSound, expected);
        // Every frame of both pieces, and the sound's length in its own units.
        EXPECT_EQ(joined.Plan.VideoFrames, 60U);
        const std::uint32_t sampleSize = joined.Avi.Streams[1].SampleSize;
        EXPECT_EQ(joined.Avi.Streams[1].Length,
                  sampleSize != 0 ? joinedSound.size() / sampleSize : 60U);
    }
}

// A sink that fails its n-th call.
class TFailingSink final : public TJoinSink {
public:
    explicit TFailingSink(int failing) : Failing(failing) {}
    TFileStatus Append(std::span<const std::uint8_t>) override { return Call(); }
    TFileStatus AppendFrom(std::size_t, std::uint64_t, std::uint64_t) override { return Call(); }
    int Calls = 0;

private:
    int Failing;
    TFileStatus Call() {
        return ++Calls == Failing ? TFileStatus(TFileError::FromTable(ecDiskFull)) : std::nullopt;
    }
};

// The first failing call stops the writing with its error.
TEST(AviJoinLayout, StopsWritingAtTheFirstFailure) {
    const TBytes piece = AviPieceBytes(Piece(10, 0));
    auto layout = PlanJoin({IndexOf(piece), IndexOf(piece)}, CapturedCode, {2000, 1500});
    ASSERT_TRUE(layout.Plan);
    for (int failing = 1; failing <= 4; ++failing) {
        TFailingSink sink(failing);
        EXPECT_EQ(WriteJoin(*layout.Plan, sink), TFileError::FromTable(ecDiskFull));
        EXPECT_EQ(sink.Calls, failing);
    }
}

// A join of more than 4 GiB: three pieces of large frames that exist only as their indexes,
// written to a sink that keeps the joined file as a list of its parts, so that its structure
// is checked without its bytes: every offset right past 4 GiB, every part within its limit.
TEST(AviJoinLayout, PlansFilesBeyondFourGibibytes) {
    constexpr std::uint32_t frameSize = 9'000'001;
    constexpr std::uint32_t soundSize = 640; // in step: 1/25 s of the sound
    constexpr std::size_t frames = 200;
    auto shape = Piece(1, 0);
    const TPieceIndex headers = IndexOf(AviPieceBytes(shape));
    // A piece's bytes: chunk headers where its index puts them, zeros elsewhere.
    std::vector<TPieceIndex> pieces;
    std::vector<std::map<std::uint64_t, TBytes>> pieceHeaders(3);
    std::vector<std::uint64_t> pieceSizes;
    for (std::size_t piece = 0; piece < 3; ++piece) {
        TPieceIndex index = headers;
        index.Chunks.clear();
        std::uint64_t at = 9000;
        for (const auto& chunk : FrameChunks(frames + piece, frameSize, 25, soundSize)) {
            const std::uint8_t stream = chunk.Audio ? 1 : 0;
            index.Chunks.push_back({at, chunk.Size, stream, chunk.KeyFrame,
                                    chunk.Audio ? std::array{'w', 'b'} : std::array{'d', 'c'}});
            TBytes header;
            riff::PutCode(header, chunk.Audio ? "01wb" : "00dc");
            riff::PutWord32(header, chunk.Size);
            pieceHeaders[piece][at] = header;
            at += riff::ChunkBytes(chunk.Size);
        }
        pieces.push_back(std::move(index));
        pieceSizes.push_back(at + 5000);
    }
    auto layout = PlanJoin(pieces, CapturedCode);
    ASSERT_TRUE(layout.Plan);
    const TJoinPlan& plan = *layout.Plan;
    EXPECT_TRUE(plan.OpenDml);
    EXPECT_GT(plan.Size, 5ULL << 30);
    // The plan holds a few bytes a chunk, and no frame.
    const std::size_t chunks = 2 * (3 * frames + 3);
    EXPECT_LE(plan.Steps.capacity() * sizeof(TJoinPlan::TStep) + plan.Head.size(),
              24 * chunks + 64 * 1024);

    struct TSegment {
        std::uint64_t Start = 0;
        std::uint64_t Length = 0;
        TBytes Bytes;          // made by the plan
        std::size_t Piece = 0; // or copied
        std::uint64_t PieceOffset = 0;
    };
    class TSegmentSink final : public TJoinSink {
    public:
        std::vector<TSegment> Segments;
        std::uint64_t Size = 0;
        std::vector<std::uint64_t> PieceSizes;
        TFileStatus Append(std::span<const std::uint8_t> bytes) override {
            Segments.push_back({Size, bytes.size(), TBytes(bytes.begin(), bytes.end())});
            Size += bytes.size();
            return std::nullopt;
        }
        TFileStatus AppendFrom(std::size_t piece, std::uint64_t offset,
                               std::uint64_t length) override {
            EXPECT_LE(offset + length, PieceSizes.at(piece));
            Segments.push_back({Size, length, {}, piece, offset});
            Size += length;
            return std::nullopt;
        }
    } sink;
    sink.PieceSizes = pieceSizes;
    ASSERT_EQ(WriteJoin(plan, sink), std::nullopt);
    EXPECT_EQ(sink.Size, plan.Size);
    // Fewer copies than chunks: a piece's chunks are copied a part at a time.
    EXPECT_LT(sink.Segments.size(), 100U);

    const auto read = [&](std::uint64_t offset, std::span<std::uint8_t> bytes) {
        std::fill(bytes.begin(), bytes.end(), 0);
        auto segment =
            std::upper_bound(sink.Segments.begin(), sink.Segments.end(), offset,
                             [](std::uint64_t at, const TSegment& s) { return at < s.Start; });
        for (--segment; segment != sink.Segments.end() && segment->Start < offset + bytes.size();
             ++segment) {
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                const std::uint64_t at = offset + i;
                if (at < segment->Start || at >= segment->Start + segment->Length) {
                    continue;
                }
                const std::uint64_t inside = at - segment->Start;
                if (!segment->Bytes.empty()) {
                    bytes[i] = segment->Bytes[static_cast<std::size_t>(inside)];
                    continue;
                }
                const std::uint64_t pieceAt = segment->PieceOffset + inside;
                const auto& headersOfPiece = pieceHeaders[segment->Piece];
                auto header = headersOfPiece.upper_bound(pieceAt);
                if (header != headersOfPiece.begin() && pieceAt - (--header)->first < 8) {
                    bytes[i] = header->second[static_cast<std::size_t>(pieceAt - header->first)];
                }
            }
        }
    };
    const TCheckedAvi avi = CheckAviStructure(read, sink.Size);
    EXPECT_EQ(avi.Problems, std::vector<std::string>{});
    EXPECT_TRUE(avi.OpenDml);
    EXPECT_EQ(avi.Chunks.size(), chunks);
    EXPECT_GE(avi.PartSizes.size(), 6U);
    for (const auto size : avi.PartSizes) {
        EXPECT_LE(size, 1ULL << 30);
    }
    EXPECT_EQ(avi.ExtendedFrames, 3 * frames + 3);
    EXPECT_EQ(avi.Streams[0].Length, 3 * frames + 3);
    EXPECT_EQ(avi.Streams[1].Length, (3 * frames + 3) * soundSize / 2);
    EXPECT_LT(avi.TotalFrames, 3 * frames);
    // Keyframes as the pieces had them: every 25th frame of each piece.
    std::size_t keyFrames = 0;
    for (const auto& chunk : avi.Chunks) {
        keyFrames += chunk.Code == "00dc" && chunk.KeyFrame ? 1 : 0;
    }
    EXPECT_EQ(keyFrames, (frames + 24) / 25 + (frames + 25) / 25 + (frames + 26) / 25);
}

} // namespace
} // namespace fourmend
