// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Joined files as a real reader sees them: pieces made by ffmpeg (and pieces of the test's own
// writer), joined, then read back by ffmpeg: the same video packets in the same order with the
// same keyframes, the same PCM sound, and not one complaint.

#include "AviJoinLayout.h"
#include "AviPieceWriter.h"
#include "AviStructure.h"
#include "Process.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

TPieceIndex IndexOfFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const auto reading = ReadPieceIndex(
        [&](std::uint64_t offset, std::span<std::uint8_t> bytes) -> TFileStatus {
            file.seekg(static_cast<std::streamoff>(offset));
            file.read(reinterpret_cast<char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            return file ? std::nullopt : TFileStatus(TFileError::FromTable(ecReadBeyondEndOfFile));
        },
        std::filesystem::file_size(path));
    EXPECT_TRUE(reading.Index) << path;
    return reading.Index ? *reading.Index : TPieceIndex{};
}

// Writes the joined file, copying from the pieces' files in large blocks.
class TFileSink final : public TJoinSink {
public:
    TFileSink(const std::vector<std::string>& pieces, const std::string& path)
        : Out(path, std::ios::binary | std::ios::trunc), Buffer(8 * 1024 * 1024) {
        for (const auto& piece : pieces) {
            Pieces.emplace_back(piece, std::ios::binary);
        }
    }

    TFileStatus Append(std::span<const std::uint8_t> bytes) override {
        Out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return Out ? std::nullopt : TFileStatus(TFileError::FromTable(ecDiskFull));
    }

    TFileStatus AppendFrom(std::size_t piece, std::uint64_t offset, std::uint64_t length) override {
        auto& in = Pieces.at(piece);
        in.seekg(static_cast<std::streamoff>(offset));
        while (length > 0) {
            const auto count =
                static_cast<std::streamsize>(std::min<std::uint64_t>(length, Buffer.size()));
            in.read(Buffer.data(), count);
            Out.write(Buffer.data(), count);
            if (!in || !Out) {
                return TFileError::FromTable(ecReadBeyondEndOfFile);
            }
            length -= static_cast<std::uint64_t>(count);
        }
        return std::nullopt;
    }

private:
    std::ofstream Out;
    std::vector<std::ifstream> Pieces;
    std::vector<char> Buffer;
};

TJoinPlan JoinFiles(const std::vector<std::string>& pieces, const std::string& output,
                    const TJoinLimits& limits = {}) {
    std::vector<TPieceIndex> indexes;
    for (const auto& piece : pieces) {
        indexes.push_back(IndexOfFile(piece));
    }
    auto layout = PlanJoin(indexes, CapturedCode, limits);
    EXPECT_TRUE(layout.Plan);
    if (!layout.Plan) {
        return {};
    }
    {
        TFileSink sink(pieces, output);
        EXPECT_EQ(WriteJoin(*layout.Plan, sink), std::nullopt);
    }
    EXPECT_EQ(std::filesystem::file_size(output), layout.Plan->Size);
    return std::move(*layout.Plan);
}

// What ffmpeg prints to its standard output, its complaints expected to be none.
std::string Quietly(const std::vector<std::string>& command) {
    const auto result = RunProcess(command);
    EXPECT_EQ(result.ExitCode, 0) << command[0] << " " << command.back();
    EXPECT_EQ(result.Err, "") << command.back();
    return result.Out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What ffmpeg reads of a file: the video's packets, stream-copied, each as its size and hash;
// each as ffprobe reads it, its size and keyframe flag (ffprobe leaves out the empty packets
// that ffmpeg's muxer writes for repeated frames); the sound decoded to 16-bit PCM.
struct TRead {
    std::vector<std::string> Packets;
    std::vector<std::string> Probed;
    std::string Sound;
};

// One run of ffmpeg that copies the video's packets, decodes the sound to PCM and decodes all
// to nothing, silently; one of ffprobe.
TRead ReadBack(const std::string& path, bool sound) {
    const TTempDir dir;
    std::vector<std::string> command = {"ffmpeg", "-v",   "error",    "-i",
                                        path,     "-map", "0:v",      "-c",
                                        "copy",   "-f",   "framemd5", dir.File("video.md5")};
    if (sound) {
        command.insert(command.end(), {"-map", "0:a", "-f", "s16le", dir.File("sound.raw")});
    }
    command.insert(command.end(), {"-map", "0", "-f", "null", "-"});
    Quietly(command);
    TRead read;
    const auto hashes = ReadFile(dir.File("video.md5"));
    for (const auto& line : Lines(std::string(hashes.begin(), hashes.end()))) {
        if (!line.empty() && line[0] != '#') {
            // "stream, dts, pts, duration, size, hash": timestamps start anew in each piece.
            std::size_t at = 0;
            for (int field = 0; field < 4 && at != std::string::npos; ++field) {
                at = line.find(',', at + 1);
            }
            read.Packets.push_back(at == std::string::npos ? line : line.substr(at + 1));
        }
    }
    read.Probed = Lines(Quietly({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                 "-show_entries", "packet=size,flags", "-of", "csv=p=0", path}));
    if (sound) {
        const auto bytes = ReadFile(dir.File("sound.raw"));
        read.Sound.assign(bytes.begin(), bytes.end());
    }
    return read;
}

// A piece ffmpeg makes: `Seconds` of a lavfi test picture in msmpeg4 with the handler `Code`,
// and a sine tone in `SoundCodec` unless none is given.
struct TRecipe {
    std::string Video;
    std::string Code;
    std::string Sound;
    std::string SoundCodec;
    std::vector<std::string> Extra;
    std::string Seconds;
};

const std::map<std::string, TRecipe>& Recipes() {
    static const std::map<std::string, TRecipe> recipes = {
        {"pcm-a.avi", {"testsrc", "DIV3", "sine=frequency=440", "pcm_s16le", {}, "1"}},
        {"pcm-b.avi", {"testsrc2", "div3", "sine=frequency=880", "pcm_s16le", {}, "2"}},
        // The sound ends 200 ms before the video.
        {"pcm-short.avi",
         {"rgbtestsrc", "DIV3", "sine=frequency=330:duration=0.8", "pcm_s16le", {}, "1"}},
        {"audio-first.avi",
         {"smptebars",
          "DIV3",
          "sine=frequency=550",
          "pcm_s16le",
          {"-map", "1:a", "-map", "0:v"},
          "1"}},
        {"silent-a.avi", {"testsrc", "DIV3", "", "", {}, "1"}},
        {"silent-b.avi", {"testsrc2", "div3", "", "", {}, "1.5"}},
        {"mp3-a.avi", {"testsrc", "DIV3", "sine=frequency=440", "libmp3lame", {}, "1"}},
        {"mp3-b.avi", {"testsrc2", "div3", "sine=frequency=660", "libmp3lame", {}, "1.5"}},
    };
    return recipes;
}

// pcm-b's chunks written anew as an OpenDML file of several RIFF parts without "idx1", as large
// recordings are.
void WriteOpenDmlCopy(const std::string& source, const std::string& path) {
    const TPieceIndex index = IndexOfFile(source);
    TAviPieceShape shape;
    shape.Code = "div3";
    TPieceAudioShape audio;
    audio.SampleRate = 44100;
    shape.Audio = audio;
    shape.Index = TPieceIndexKind::ikOpenDml;
    shape.ChunksPerPart = 30;
    for (const auto& chunk : index.Chunks) {
        shape.Chunks.push_back(
            {index.Streams[chunk.Stream].Kind == TStreamKind::skAudio, chunk.Size, chunk.KeyFrame});
    }
    std::ifstream in(source, std::ios::binary);
    shape.Content = [&in, &index](std::size_t chunk, std::span<std::uint8_t> data) {
        in.seekg(static_cast<std::streamoff>(index.Chunks[chunk].Offset + 8));
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    };
    WriteAviPieceFile(shape, path);
}

// The pieces, each made when a test first asks for it, in a folder of the test program's.
std::string PieceFile(const std::string& name) {
    static const TTempDir dir;
    static std::map<std::string, std::string> made;
    if (made.contains(name)) {
        return made[name];
    }
    const std::string path = dir.File(name);
    if (name == "opendml-b.avi") {
        WriteOpenDmlCopy(PieceFile("pcm-b.avi"), path);
        return made[name] = path;
    }
    const TRecipe& recipe = Recipes().at(name);
    std::vector<std::string> command = {
        "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", recipe.Video + "=size=176x144:rate=25"};
    if (!recipe.Sound.empty()) {
        command.insert(command.end(),
                       {"-f", "lavfi", "-i", recipe.Sound, "-c:a", recipe.SoundCodec});
    }
    command.insert(command.end(), {"-c:v", "msmpeg4", "-vtag", recipe.Code});
    command.insert(command.end(), recipe.Extra.begin(), recipe.Extra.end());
    command.insert(command.end(), {"-t", recipe.Seconds, path});
    Quietly(command);
    // Made as asked: DIV3 or div3 video of the codec DivX-Low compresses with.
    EXPECT_EQ(Quietly({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                       "stream=codec_name,codec_tag_string", "-of", "csv=p=0", path}),
              "msmpeg4v3," + recipe.Code + "\n");
    return made[name] = path;
}

struct TJoinCase {
    const char* Name;
    std::vector<std::string> Pieces;
    TJoinLimits Limits;
    bool Pcm = false;
    std::vector<TSoundStep> Notes;
};

void PrintTo(const TJoinCase& c, std::ostream* out) {
    *out << c.Name;
}

class AviJoinFfmpeg : public ::testing::TestWithParam<TJoinCase> {};

// Joined pieces, read back by ffmpeg: every video packet of every piece in order, byte for byte
// with its keyframe flag; the PCM sound of the pieces one after the other, a piece's sound that
// ends early padded with silence to its video's length; nothing ffmpeg complains of, the sound
// decoded too.
TEST_P(AviJoinFfmpeg, JoinedPiecesReadAsThePiecesOneAfterTheOther) {
    const TJoinCase& c = GetParam();
    if (!HasProgram("ffmpeg") || !HasProgram("ffprobe")) {
        GTEST_SKIP() << "ffmpeg is not installed; the test command installs it";
    }
    if (Recipes().contains(c.Pieces.front()) &&
        Recipes().at(c.Pieces.front()).SoundCodec == "libmp3lame" &&
        Quietly({"ffmpeg", "-v", "error", "-encoders"}).find("libmp3lame") == std::string::npos) {
        GTEST_SKIP() << "ffmpeg has no libmp3lame encoder for MP3 sound";
    }
    std::vector<std::string> paths;
    for (const auto& name : c.Pieces) {
        paths.push_back(PieceFile(name));
    }
    const TTempDir out;
    const std::string joined = out.File("joined.avi");
    const TJoinPlan plan = JoinFiles(paths, joined, c.Limits);
    ASSERT_EQ(plan.SoundNotes.size(), c.Notes.size());
    for (std::size_t note = 0; note < c.Notes.size(); ++note) {
        EXPECT_EQ(plan.SoundNotes[note].Step, c.Notes[note]);
    }
    EXPECT_EQ(plan.OpenDml, c.Limits.Avi1Limit < (1U << 30));

    TRead expected;
    std::map<std::string, TRead> pieceReads;
    for (std::size_t piece = 0; piece < paths.size(); ++piece) {
        if (!pieceReads.contains(paths[piece])) {
            pieceReads[paths[piece]] = ReadBack(paths[piece], c.Pcm);
        }
        const TRead& read = pieceReads[paths[piece]];
        expected.Packets.insert(expected.Packets.end(), read.Packets.begin(), read.Packets.end());
        expected.Probed.insert(expected.Probed.end(), read.Probed.begin(), read.Probed.end());
        std::string sound = read.Sound;
        const bool mended =
            std::any_of(plan.SoundNotes.begin(), plan.SoundNotes.end(), [&](auto& note) {
                return note.Piece == piece && note.Step != TSoundStep::ssReported;
            });
        if (mended) {
            // 44100 Hz, 16-bit mono at 25 frames a second: 1764 samples a frame.
            sound.resize(read.Packets.size() * 1764 * 2, '\0');
        }
        expected.Sound += sound;
    }
    // Read and decoded whole without a word.
    const TRead read = ReadBack(joined, c.Pcm);
    EXPECT_EQ(read.Packets, expected.Packets);
    EXPECT_EQ(read.Probed, expected.Probed);
    EXPECT_EQ(read.Sound.size(), expected.Sound.size());
    EXPECT_TRUE(read.Sound == expected.Sound);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, AviJoinFfmpeg,
    ::testing::Values(
        TJoinCase{"PcmSoundDiv3AndDIV3", {"pcm-a.avi", "pcm-b.avi", "pcm-a.avi"}, {}, true},
        TJoinCase{
            "APieceOfTheSoundStreamFirst", {"pcm-a.avi", "audio-first.avi", "pcm-b.avi"}, {}, true},
        TJoinCase{"Sound200MsShortPadded",
                  {"pcm-short.avi", "pcm-a.avi"},
                  {},
                  true,
                  {TSoundStep::ssPadded}},
        TJoinCase{"NoSound", {"silent-a.avi", "silent-b.avi", "silent-a.avi"}},
        TJoinCase{
            "AnOpenDmlPieceWithoutIdx1", {"pcm-a.avi", "opendml-b.avi", "pcm-a.avi"}, {}, true},
        TJoinCase{"AsOpenDml", {"pcm-a.avi", "pcm-b.avi", "pcm-a.avi"}, {100000, 64000}, true},
        TJoinCase{"Mp3Sound", {"mp3-a.avi", "mp3-b.avi", "mp3-a.avi"}}),
    [](const ::testing::TestParamInfo<TJoinCase>& joinCase) {
        return std::string(joinCase.param.Name);
    });

// A set of more than 1 GiB, of pieces with large frames written by the test's own writer, is
// joined as OpenDML with the default limits, and ffmpeg reads it whole, every packet, silently.
TEST(AviJoinLarge, JoinsASetBeyondOneGibibyteAsOpenDml) {
    if (!HasProgram("ffmpeg") || !HasProgram("ffprobe")) {
        GTEST_SKIP() << "ffmpeg is not installed; the test command installs it";
    }
    const TTempDir dir;
    std::vector<std::string> paths;
    constexpr std::size_t frames = 400;
    for (std::size_t piece = 0; piece < 3; ++piece) {
        TAviPieceShape shape;
        shape.Audio = TPieceAudioShape{};
        shape.Chunks = FrameChunks(frames, 1'000'001, 50, 640);
        shape.Index = piece == 1 ? TPieceIndexKind::ikOpenDmlAndOld : TPieceIndexKind::ikRelative;
        shape.ChunksPerPart = 500;
        paths.push_back(dir.File("piece" + std::to_string(piece) + ".avi"));
        WriteAviPieceFile(shape, paths.back());
    }
    const std::string joined = dir.File("joined.avi");
    const TJoinPlan plan = JoinFiles(paths, joined);
    EXPECT_TRUE(plan.OpenDml);
    EXPECT_GT(plan.Size, 1ULL << 30);
    for (const auto& path : paths) {
        std::filesystem::remove(path);
    }
    std::ifstream file(joined, std::ios::binary);
    const TCheckedAvi avi = CheckAviStructure(
        [&](std::uint64_t offset, std::span<std::uint8_t> bytes) {
            file.seekg(static_cast<std::streamoff>(offset));
            file.read(reinterpret_cast<char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        },
        plan.Size);
    EXPECT_EQ(avi.Problems, std::vector<std::string>{});
    EXPECT_EQ(avi.PartSizes.size(), 2U);
    EXPECT_EQ(Quietly({"ffmpeg", "-v", "error", "-i", joined, "-c", "copy", "-f", "null", "-"}),
              "");
    EXPECT_EQ(Quietly({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                       "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", joined}),
              std::to_string(3 * frames) + "\n");
}

} // namespace
} // namespace fourmend
