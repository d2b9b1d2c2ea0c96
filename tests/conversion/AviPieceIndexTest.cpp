// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a piece's headers and index: "idx1" of either offset kind, OpenDML's indexes over
// several RIFF parts, and the pieces that cannot be joined.

#include "AviPieceIndex.h"
#include "AviPieceWriter.h"
#include "RiffBytes.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;
using TBytes = std::vector<std::uint8_t>;

struct TReadCount {
    int Reads = 0;
    std::uint64_t Bytes = 0;
};

TPieceIndexReading ReadBytes(const TBytes& file, TReadCount* count = nullptr) {
    return ReadPieceIndex(
        [&](std::uint64_t offset, std::span<std::uint8_t> bytes) -> TFileStatus {
            if (count) {
                ++count->Reads;
                count->Bytes += bytes.size();
            }
            if (offset + bytes.size() > file.size()) {
                return TFileError::FromTable(ecReadBeyondEndOfFile);
            }
            std::memcpy(bytes.data(), file.data() + offset, bytes.size());
            return std::nullopt;
        },
        file.size());
}

bool SameChunks(const std::vector<TPieceChunk>& read, const std::vector<TPieceChunk>& written) {
    return std::equal(read.begin(), read.end(), written.begin(), written.end(),
                      [](const TPieceChunk& a, const TPieceChunk& b) {
                          return a.Offset == b.Offset && a.Size == b.Size && a.Stream == b.Stream &&
                                 a.KeyFrame == b.KeyFrame && a.Type == b.Type;
                      });
}

TAviPieceShape Piece(TPieceIndexKind index, bool audio = true) {
    TAviPieceShape shape;
    if (audio) {
        shape.Audio = TPieceAudioShape{};
    }
    // Odd sizes, so that pad bytes count; a keyframe every fourth frame.
    shape.Chunks = FrameChunks(30, 301, 4, audio ? 321 : 0);
    shape.Index = index;
    return shape;
}

// Every chunk with its place, size, stream and keyframe flag, whichever index the piece has, in
// the order of the file; the headers as they are; a few reads, the index read in one.
TEST(AviPieceIndex, ReadsEveryChunkFromEitherIndex) {
    struct TCase {
        const char* What;
        TAviPieceShape Shape;
        bool OpenDml;
    };
    auto absolute = Piece(TPieceIndexKind::ikAbsolute);
    absolute.JunkInMovie = true;
    auto audioFirst = Piece(TPieceIndexKind::ikRelative);
    audioFirst.AudioFirst = true;
    audioFirst.JunkInMovie = true;
    auto openDml = Piece(TPieceIndexKind::ikOpenDml);
    openDml.ChunksPerPart = 16;
    auto openDmlAndOld = Piece(TPieceIndexKind::ikOpenDmlAndOld);
    openDmlAndOld.ChunksPerPart = 25;
    auto silentOpenDml = Piece(TPieceIndexKind::ikOpenDml, false);
    silentOpenDml.ChunksPerPart = 7;
    const std::vector<TCase> cases = {
        {"idx1 from the movie list", Piece(TPieceIndexKind::ikRelative), false},
        {"idx1 from the file's start, junk first in the movie", absolute, false},
        {"idx1, the sound's stream first, junk first in the movie", audioFirst, false},
        {"OpenDML in four parts", openDml, true},
        {"OpenDML with idx1 for the first part only", openDmlAndOld, true},
        {"OpenDML without sound", silentOpenDml, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TBytes file;
        const TWrittenPiece written = WriteAviPiece(c.Shape, [&](std::span<const std::uint8_t> b) {
            file.insert(file.end(), b.begin(), b.end());
        });
        TReadCount count;
        const auto reading = ReadBytes(file, &count);
        ASSERT_TRUE(reading.Index) << (reading.Refusal ? int(*reading.Refusal) : -1);
        const TPieceIndex& index = *reading.Index;
        EXPECT_TRUE(SameChunks(index.Chunks, written.Chunks));
        EXPECT_EQ(index.OpenDml, c.OpenDml);
        ASSERT_EQ(index.Streams.size(), c.Shape.Audio ? 2U : 1U);
        const std::size_t video = c.Shape.AudioFirst ? 1 : 0;
        EXPECT_EQ(index.Streams[video].Kind, TStreamKind::skVideo);
        EXPECT_EQ(std::string(index.Streams[video].Header.begin() + 4,
                              index.Streams[video].Header.begin() + 8),
                  "DIV3");
        EXPECT_EQ(index.Streams[video].Format.size(), 40U);
        // The stream's name is kept, whole.
        EXPECT_EQ(index.Streams[video].MoreChunks.size(), 14U);
        if (c.Shape.Audio) {
            EXPECT_EQ(index.Streams[1 - video].Kind, TStreamKind::skAudio);
            EXPECT_TRUE(index.Streams[1 - video].MoreChunks.empty());
        }
        EXPECT_EQ(index.MainHeader.size(), 56U);
        // The first read, one per top-level chunk, the check of idx1's offsets, one per index.
        EXPECT_LE(count.Reads, 10);
        EXPECT_LT(count.Bytes, 64 * 1024 + 4096);
    }
}

// Writes `value` over the 32-bit word at `at`.
TBytes With(TBytes bytes, std::size_t at, std::uint32_t value) {
    riff::SetWord32(bytes, at, value);
    return bytes;
}

std::size_t Find(const TBytes& bytes, std::string_view code, std::size_t from = 0) {
    const auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                   code.begin(), code.end());
    EXPECT_NE(found, bytes.end()) << code;
    return static_cast<std::size_t>(found - bytes.begin());
}

// A piece that is no AVI file, has no video, no index, or an index or header that runs past the
// file is refused with the reason; nothing is guessed.
TEST(AviPieceIndex, RefusesWhatCannotBeJoined) {
    const TBytes good = AviPieceBytes(Piece(TPieceIndexKind::ikRelative));
    auto openDmlShape = Piece(TPieceIndexKind::ikOpenDml);
    openDmlShape.ChunksPerPart = 20;
    const TBytes openDml = AviPieceBytes(openDmlShape);
    const std::size_t oldIndex = Find(good, "idx1");
    const std::size_t superIndex = Find(openDml, "indx");
    TBytes wave = good;
    std::memcpy(wave.data() + 8, "WAVE", 4);
    TBytes noVideo = good;
    std::memcpy(noVideo.data() + Find(good, "vids"), "txts", 4);
    TBytes noIndex = good;
    std::memcpy(noIndex.data() + oldIndex, "JUNK", 4);
    TBytes cut = good;
    cut.resize(oldIndex - 1);
    struct TCase {
        const char* What;
        TBytes File;
        TPieceRefusal Refusal;
    };
    const std::vector<TCase> cases = {
        {"a RIFF file of another form", wave, TPieceRefusal::prNotAvi},
        {"no RIFF file", TBytes(good.begin() + 12, good.end()), TPieceRefusal::prNotAvi},
        {"eleven bytes", TBytes(good.begin(), good.begin() + 11), TPieceRefusal::prNotAvi},
        {"no video stream", noVideo, TPieceRefusal::prNoVideoStream},
        {"no index", noIndex, TPieceRefusal::prNoIndex},
        {"cut short inside the movie", cut, TPieceRefusal::prDamaged},
        {"an idx1 entry's chunk runs past the file",
         With(good, oldIndex + 8 + 16 * 5 + 12, 1U << 30), TPieceRefusal::prDamaged},
        {"idx1's offsets name no chunk", With(good, oldIndex + 8 + 8, 6), TPieceRefusal::prDamaged},
        {"a header chunk runs past the header list", With(good, Find(good, "strf") + 4, 5000),
         TPieceRefusal::prDamaged},
        {"a standard index lies past the file",
         With(openDml, superIndex + 8 + 24, static_cast<std::uint32_t>(openDml.size())),
         TPieceRefusal::prDamaged},
        {"a standard index's offset wraps round to the file's start",
         With(With(openDml, superIndex + 8 + 24, 0xFFFFFFF0), superIndex + 8 + 28, 0xFFFFFFFF),
         TPieceRefusal::prDamaged},
        {"a standard index's base wraps round to the file's start",
         With(With(openDml, Find(openDml, "ix00") + 20, 0xFFFFFFF0), Find(openDml, "ix00") + 24,
              0xFFFFFFFF),
         TPieceRefusal::prDamaged},
        {"a standard index names a chunk past the file",
         With(openDml, Find(openDml, "ix00") + 32 + 8 * 3, 1U << 30), TPieceRefusal::prDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto reading = ReadBytes(c.File);
        EXPECT_FALSE(reading.Index);
        EXPECT_FALSE(reading.Error);
        EXPECT_EQ(reading.Refusal, c.Refusal);
    }
}

// A read that fails stops the reading with its error: the first, or one of the index, which lies
// past the first read in a larger piece.
TEST(AviPieceIndex, GivesTheErrorOfAFailedRead) {
    auto shape = Piece(TPieceIndexKind::ikRelative);
    shape.Chunks = FrameChunks(30, 3001, 4, 321);
    const TBytes file = AviPieceBytes(shape);
    for (int failing = 1; failing <= 3; ++failing) {
        int reads = 0;
        const auto reading = ReadPieceIndex(
            [&](std::uint64_t offset, std::span<std::uint8_t> bytes) -> TFileStatus {
                if (++reads == failing) {
                    return TFileError::FromTable(ecFileAccessDenied);
                }
                std::memcpy(bytes.data(), file.data() + offset, bytes.size());
                return std::nullopt;
            },
            file.size());
        EXPECT_FALSE(reading.Index);
        EXPECT_EQ(reading.Error, TFileError::FromTable(ecFileAccessDenied)) << failing;
    }
}

} // namespace
} // namespace fourmend
