// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JoinRun.h"

#include "AviBytes.h"
#include "CountdownInterruption.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"

#include <gtest/gtest.h>
#include <map>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// An interruption that is not requested at any look. It is the default for the fixture's Join, so
// that only a test about stopping has to bring its own.
class TNoInterruption final : public TInterruption {
public:
    std::optional<int> Requested() const override { return std::nullopt; }
};

// Appends the word with its lowest byte first, as RIFF files store numbers: 0x10 becomes the bytes
// 10 00 00 00.
void PutWord(TBytes& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

// Appends just the characters, with no length and no closing zero, so a four-letter code takes
// exactly four bytes.
void PutCode(TBytes& bytes, std::string_view code) {
    bytes.insert(bytes.end(), code.begin(), code.end());
}

// What a piece holds: its frames, each its own bytes, a keyframe every fifth, and with audio a
// sound chunk after each frame.
struct TPieceShape {
    // The defaults make a six-frame DIV3 piece with an index and no sound; a test names only what
    // it wants different. Seed goes into the bytes of the frames, so pieces given different seeds
    // can be told apart in the joined file.
    std::string_view Code = "DIV3";
    TVideoShape Video = {};
    std::optional<TAudioShape> Audio;
    int Frames = 6;
    bool Index = true;
    std::uint8_t Seed = 1;
};

// Makes a frame's bytes from the seed and the frame number alone, so a test can compute them again
// to compare. Frame 0 has 37 bytes and frame 1 has 40, so odd and even lengths alternate and the
// padding of odd chunks is exercised. With seed 1, frame 0 starts at 31 and frame 1 at 38; with
// seed 2, frame 0 starts at 62.
TBytes FrameBytes(const TPieceShape& shape, int frame) {
    TBytes bytes(static_cast<std::size_t>(37 + frame * 3));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(shape.Seed * 31 + frame * 7 + i);
    }
    return bytes;
}

// A piece laid out as capture programs write one: header list, "movi" list, "idx1".
TBytes PieceBytes(const TPieceShape& shape) {
    const TBytes header =
        shape.Audio ? List("hdrl", {MainHeader(), VideoStreamList(shape.Code, shape.Video),
                                    AudioStreamList(*shape.Audio)})
                    : List("hdrl", {MainHeader(), VideoStreamList(shape.Code, shape.Video)});
    TBytes movie;
    // The list's type code goes in before the chunks because index offsets are counted from it:
    // the first chunk gets offset 4, not 0.
    PutCode(movie, "movi");
    TBytes index;
    // Writes the index entry first and the chunk after it, as movie.size() is the chunk's offset
    // only until the chunk has been appended. An entry is sixteen bytes: code, flags, offset and
    // size, where the size is that of the data without the chunk's header.
    const auto add = [&](std::string_view code, const TBytes& data, bool key) {
        PutCode(index, code);
        PutWord(index, key ? 0x10 : 0);
        PutWord(index, static_cast<std::uint32_t>(movie.size()));
        PutWord(index, static_cast<std::uint32_t>(data.size()));
        const TBytes chunk = Chunk(code, data);
        movie.insert(movie.end(), chunk.begin(), chunk.end());
    };
    for (int frame = 0; frame < shape.Frames; ++frame) {
        add("00dc", FrameBytes(shape, frame), frame % 5 == 0);
        if (shape.Audio) {
            // Sound chunks are marked as keys throughout, unlike the frames, of which only 0, 5,
            // 10 and so on are.
            add("01wb", TBytes(418, static_cast<std::uint8_t>(frame)), true);
        }
    }
    TBytes body;
    PutCode(body, "AVI ");
    for (const TBytes& part : {header, Chunk("LIST", movie)}) {
        body.insert(body.end(), part.begin(), part.end());
    }
    // Without this chunk the piece is still a whole RIFF file with all its frames, which lets a
    // test have a missing index as its only flaw.
    if (shape.Index) {
        const TBytes indexChunk = Chunk("idx1", index);
        body.insert(body.end(), indexChunk.begin(), indexChunk.end());
    }
    return Chunk("RIFF", body);
}

// The frames the file's index names, each its bytes, in order.
std::vector<TBytes> FramesIn(const TBytes& file) {
    // Reads the index through the program's own reader, so the frames come from where the index
    // says they are. A joined file with the right frames but wrong offsets would therefore fail
    // the comparison.
    const TPieceIndexReading reading = ReadPieceIndex(
        [&file](std::uint64_t offset, std::span<std::uint8_t> bytes) -> TFileStatus {
            // Answers a read past the end with an error, as a real file would, and keeps the copy
            // below within the vector.
            if (offset + bytes.size() > file.size()) {
                return TFileError::FromTable(ecReadBeyondEndOfFile);
            }
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                        bytes.begin());
            return std::nullopt;
        },
        file.size());
    EXPECT_TRUE(reading.Index);
    std::vector<TBytes> frames;
    // A failed EXPECT_TRUE lets the function go on, and the ASSERT macros cannot be used in a
    // function that returns a value, so the missing index is handled here before it is used.
    if (!reading.Index) {
        return frames;
    }
    for (const TPieceChunk& chunk : reading.Index->Chunks) {
        // Stream 0 is the video in these pieces, as their "00dc" chunks say; sound chunks are
        // passed over.
        if (chunk.Stream == 0) {
            // Offset points at the chunk's header, so the data starts 8 bytes later, after the
            // four-byte code and the four-byte size.
            const auto data = file.begin() + static_cast<std::ptrdiff_t>(chunk.Offset + 8);
            frames.emplace_back(data, data + chunk.Size);
        }
    }
    return frames;
}

// Holds the pieces in memory along with a record of how each was made and what bytes it had. The
// tests join through Join and then compare the files with that record, so a piece must be added
// through AddPiece, or be entered in Before by hand, for the checks to cover it.
class JoinRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files.AddFolder("rec");
        Files.AddFolder(".");
        // The three pieces have 6, 8 and 3 frames, 17 together. The second carries div3 and the
        // others DIV3, so a plain join already mixes the two codes.
        AddPiece("rec/a.avi", {.Seed = 1});
        AddPiece("rec/b.avi", {.Code = "div3", .Frames = 8, .Seed = 2});
        AddPiece("rec/c.avi", {.Frames = 3, .Seed = 3});
    }

    void AddPiece(const std::string& name, const TPieceShape& shape) {
        // The last-write time is the fixed 1000 seconds that ExpectPiecesUntouched looks for; a
        // piece added with another time would fail there.
        Files.AddFile(name, PieceBytes(shape), TMemoryFileServices::ArchiveBit, {.Seconds = 1000});
        Shapes[name] = shape;
        Before[name] = Files.BytesOf(name);
    }

    // Takes the services as a parameter so that a test can put failing ones in front of Files. The
    // default interruption is a temporary that lives until the call returns. Progress is added to
    // and not cleared, so a test that joins twice clears it between.
    TJoinOutcome Join(TFileServices& files, const std::vector<std::string>& pieces,
                      const TJoinOptions& options = {},
                      const TInterruption& interruption = TNoInterruption()) {
        return JoinPieces(files, pieces, Output, options, interruption,
                          [this](const TJoinProgress& progress) { Progress.push_back(progress); });
    }

    // The pieces are as they were, and no handle is left open.
    void ExpectPiecesUntouched() {
        for (const auto& [name, bytes] : Before) {
            EXPECT_TRUE(Files.BytesOf(name) == bytes) << name;
            EXPECT_EQ(Files.LastWriteOf(name), (TFileTime{.Seconds = 1000})) << name;
        }
        EXPECT_EQ(Files.OpenHandleCount(), 0U);
        EXPECT_EQ(Files.OpenFolderCount(), 0U);
    }

    // The names expected when no output is left: the two folders of SetUp and the pieces in
    // Before, sorted so they can be compared with AllNames. A test that adds another folder has to
    // take its own snapshot instead.
    std::vector<std::string> NamesBefore() const {
        std::vector<std::string> names = {".", "rec"};
        for (const auto& [name, bytes] : Before) {
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TMemoryFileServices Files;
    std::map<std::string, TPieceShape> Shapes;
    std::map<std::string, TBytes> Before;
    std::vector<TJoinProgress> Progress;
    // Not const, because a test changes it to other spellings and links; Join reads it at each
    // call.
    std::string Output = "rec/joined.avi";
    const std::vector<std::string> Pieces = {"rec/a.avi", "rec/b.avi", "rec/c.avi"};
};

TEST_F(JoinRunTest, JoinsEveryFrameInOrderIntoAFlushedFileAndOnlyReadsThePieces) {
    for (const auto& [code, expected] :
         {std::pair{CapturedCode, "DIV3"}, std::pair{NewCompressedCode, "div3"}}) {
        // Without this the second round would find the first round's output and end with
        // joOutputExists.
        Files.Remove(Output);
        Progress.clear();
        const TJoinOutcome outcome = Join(Files, Pieces, {.Code = code});

        ASSERT_EQ(outcome.Kind, TJoinOutcomeKind::joJoined) << JoinReport(outcome, Pieces, Output);
        const TBytes& joined = Files.BytesOf(Output);
        EXPECT_EQ(outcome.Size, joined.size());
        // 6 + 8 + 3 frames make 17, and at 40 milliseconds each they last 680.
        EXPECT_EQ(outcome.VideoFrames, 17U);
        EXPECT_EQ(outcome.DurationMilliseconds, 680U);
        EXPECT_FALSE(outcome.OpenDml);
        EXPECT_EQ(CodeIn(joined), expected);
        std::vector<TBytes> frames;
        for (const std::string& piece : Pieces) {
            for (int frame = 0; frame < Shapes[piece].Frames; ++frame) {
                frames.push_back(FrameBytes(Shapes[piece], frame));
            }
        }
        // Compares the frames in the order of the pieces, byte for byte, so one that is lost,
        // repeated or out of place shows up.
        EXPECT_TRUE(FramesIn(joined) == frames);
        ASSERT_FALSE(Progress.empty());
        EXPECT_EQ(Progress.back().BytesDone, Progress.back().BytesTotal);
        EXPECT_EQ(Progress.back().Pieces, 3U);
        // Piece counts from 0, so the last of three pieces is 2.
        EXPECT_EQ(Progress.back().Piece, 2U);

        // The output may be the only new name; any working file the join left beside it would show
        // here.
        std::vector<std::string> names = NamesBefore();
        names.push_back(Output);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(Files.AllNames(), names);
        ExpectPiecesUntouched();
    }
    // Two joins have been made by now, so this asks for at least one flush for each.
    EXPECT_GE(Files.Flushes, 2U);
    // The output of the second round is still there, so this join has to be allowed to replace it.
    // Six frames last 240 milliseconds, less than a second, which is why the report says 0:00.
    const TJoinOutcome one = Join(Files, {"rec/a.avi"}, {.ReplaceOutput = true});
    EXPECT_EQ(JoinReport(one, Pieces, Output),
              "rec/joined.avi: " + std::to_string(Files.BytesOf(Output).size()) +
                  " bytes, 6 frames, 0:00\n");
}

// Each bad piece has one reason of its own, and the good ones, a.avi first and b.avi last, must
// not be named. The refusals come in the order of the pieces, and one bad piece does not keep
// those after it from being checked, so the user learns of them together.
TEST_F(JoinRunTest, RefusesEachPieceThatStopsTheJoinInTheListingsWords) {
    AddPiece("rec/wide.avi", {.Video = {.Width = 720, .Height = 576}, .Seed = 4});
    AddPiece("rec/sound.avi", {.Audio = TAudioShape{}, .Seed = 5});
    AddPiece("rec/unindexed.avi", {.Index = false, .Seed = 6});
    AddPiece("rec/xvid.avi", {.Code = "XVID", .Seed = 7});
    Files.AddFile("rec/notes.avi", TBytes(400, 'x'), TMemoryFileServices::ArchiveBit,
                  {.Seconds = 1000});
    // This file has no shape and did not go through AddPiece, so its bytes are noted here for
    // ExpectPiecesUntouched.
    Before["rec/notes.avi"] = Files.BytesOf("rec/notes.avi");
    Files.AddFolder("rec/folder.avi");
    const std::vector<std::string> pieces = {"rec/a.avi",         "rec/wide.avi",   "rec/sound.avi",
                                             "rec/unindexed.avi", "rec/xvid.avi",   "rec/notes.avi",
                                             "rec/missing.avi",   "rec/folder.avi", "rec/b.avi"};
    const std::vector<std::string> names = Files.AllNames();

    const TJoinOutcome outcome = Join(Files, pieces);

    ASSERT_EQ(outcome.Kind, TJoinOutcomeKind::joRefused);
    EXPECT_EQ(JoinReport(outcome, pieces, Output),
              "These pieces will not join, so rec/joined.avi was not written:\n"
              "rec/wide.avi: differs from rec/a.avi in frame size\n"
              "rec/sound.avi: differs from rec/a.avi in audio format\n"
              "rec/unindexed.avi: no index\n"
              "rec/xvid.avi: XVID, not a DIV3/div3 file\n"
              "rec/notes.avi: not an AVI file\n"
              "rec/missing.avi: cannot open: File not found\n"
              "rec/folder.avi: not a regular file\n");
    EXPECT_EQ(Files.AllNames(), names);
    ExpectPiecesUntouched();

    // An empty list is refused as well, but with no refusals to show. An empty list of refusals
    // therefore does not mean that a join took place; the kind has to be looked at.
    const TJoinOutcome none = Join(Files, {});
    EXPECT_EQ(none.Kind, TJoinOutcomeKind::joRefused);
    EXPECT_TRUE(none.Refusals.empty());
    EXPECT_EQ(Files.AllNames(), names);
}

TEST_F(JoinRunTest, NeverReplacesAnExistingOutputUnlessAskedAndNeverAPiece) {
    Files.AddFile(Output, {'o', 'l', 'd'});
    const TJoinOutcome kept = Join(Files, Pieces);
    EXPECT_EQ(kept.Kind, TJoinOutcomeKind::joOutputExists);
    EXPECT_EQ(JoinReport(kept, Pieces, Output),
              "rec/joined.avi exists already: nothing was written\n");
    EXPECT_EQ(Files.BytesOf(Output), (TBytes{'o', 'l', 'd'}));

    EXPECT_EQ(Join(Files, Pieces, {.ReplaceOutput = true}).Kind, TJoinOutcomeKind::joJoined);
    EXPECT_EQ(CodeIn(Files.BytesOf(Output)), "DIV3");

    // The output's name reaches a piece through a hard link, a symbolic link, another spelling.
    Files.AddLink("rec/hard.avi", "rec/b.avi");
    Files.AddSymbolicLink("rec/soft.avi", "rec/b.avi");
    for (const std::string output : {"rec/hard.avi", "rec/soft.avi", "rec\\b.avi"}) {
        // Permission to replace an output must make no difference here, since writing the output
        // would destroy a piece that is still to be read.
        for (const bool replace : {false, true}) {
            Output = output;
            const TJoinOutcome outcome = Join(Files, Pieces, {.ReplaceOutput = replace});
            ASSERT_EQ(outcome.Kind, TJoinOutcomeKind::joOutputIsPiece) << output;
            ASSERT_EQ(outcome.Refusals.size(), 1U);
            // Index 1 is rec/b.avi, the piece that each of the three names reaches, so the
            // comparison has to go by the file and not by its spelling.
            EXPECT_EQ(outcome.Refusals[0].Piece, 1U);
        }
    }
    // Output still holds the last spelling of the loop. The report takes the output's name from
    // its own argument, so it says rec/hard.avi.
    EXPECT_EQ(JoinReport(Join(Files, Pieces), Pieces, "rec/hard.avi"),
              "rec/hard.avi is one of the pieces (rec/b.avi): nothing was written\n");
    ExpectPiecesUntouched();
}

TEST_F(JoinRunTest, AFailingCallAtAnyPointLeavesNoFileBehindAndThePiecesAsTheyWere) {
    // How many calls a whole join makes.
    TFaultyFileServices counting(Files);
    // A join without a fault comes first. It gives the number of calls, which bounds the faults to
    // try, and the bytes that a join must still produce if it succeeds in spite of a failure.
    ASSERT_EQ(Join(counting, Pieces).Kind, TJoinOutcomeKind::joJoined);
    const int calls = counting.CallsSeen;
    const TBytes whole = Files.BytesOf(Output);
    Files.Remove(Output);

    // Any one call that fails; and a disk that fills up, which fails every write from one on.
    struct TFault {
        // FailAt counts from 1. Without a Kind the fault strikes a single call of whatever sort;
        // with one it is limited to that sort and made to last.
        int FailAt = 0;
        std::optional<TCall> Kind;
    };
    std::vector<TFault> faults;
    for (int failAt = 1; failAt <= calls; ++failAt) {
        faults.push_back({failAt, std::nullopt});
    }
    for (const TCall kind : {TCall::WriteAt, TCall::CopyRange, TCall::FlushFile}) {
        for (int failAt = 1; failAt <= counting.CallsSeen; ++failAt) {
            faults.push_back({failAt, kind});
        }
    }
    for (const TFault& fault : faults) {
        TFaultyFileServices faulty(Files);
        faulty.FailAt = fault.FailAt;
        faulty.OnlyKind = fault.Kind;
        faulty.Persistent = fault.Kind.has_value();
        faulty.Fault = TFileError::FromTable(ecDiskFull);
        faulty.BytesWrittenBeforeFault = 5;
        const TJoinOutcome outcome = Join(faulty, Pieces);
        if (faulty.FailedCalls.empty()) {
            continue;
        }
        const std::string context = std::to_string(fault.FailAt) + " " +
                                    CallName(faulty.FailedCalls.front()) +
                                    (fault.Kind ? " and after" : "");
        ExpectPiecesUntouched();
        if (outcome.Kind == TJoinOutcomeKind::joJoined) {
            // A failure that loses nothing: closing a piece or the folder, say.
            EXPECT_TRUE(Files.BytesOf(Output) == whole) << context;
            // Removed so that the check of the names below holds for this outcome too, and the
            // next round finds the output's name free.
            Files.Remove(Output);
        } else if (outcome.Kind == TJoinOutcomeKind::joRefused) {
            // A piece that could not be read is named as the listing names it.
            ASSERT_EQ(outcome.Refusals.size(), 1U) << context;
            // The ending is enough to compare, as the start of the reason depends on which call
            // failed.
            EXPECT_TRUE(outcome.Refusals[0].Reason.ends_with(": Disk full")) << context;
        } else if (faulty.FailedCalls.front() != TCall::RemoveNewFile) {
            EXPECT_EQ(outcome.Kind, TJoinOutcomeKind::joFailed) << context;
            EXPECT_FALSE(outcome.FailedPath.empty()) << context;
            EXPECT_FALSE(outcome.FailedStep.empty()) << context;
            // The error reported must be the one that stopped the join, not one from the clearing
            // up after it.
            EXPECT_EQ(outcome.Error, TFileError::FromTable(ecDiskFull)) << context;
        }
        EXPECT_EQ(Files.AllNames(), NamesBefore()) << context;
    }
}

TEST_F(JoinRunTest, AnInterruptionOrCancelAtAnyLookLeavesNothingBehind) {
    // The loop has no upper limit: each round lets one more look pass, until the join is done
    // before the countdown ends. Each look a join makes is thus the stopping point once.
    for (int after = 0;; ++after) {
        TCountdownInterruption interruption(after);
        const TJoinOutcome outcome = Join(Files, Pieces, {}, interruption);
        if (outcome.Kind == TJoinOutcomeKind::joJoined) {
            EXPECT_GT(after, 3) << "asked between the pieces and the blocks";
            break;
        }
        ASSERT_EQ(outcome.Kind, TJoinOutcomeKind::joInterrupted) << after;
        EXPECT_EQ(outcome.Signal, 2);
        // This also prepares the next round, which could not start its join if the output's name
        // were taken.
        EXPECT_EQ(Files.AllNames(), NamesBefore()) << after;
        ExpectPiecesUntouched();
    }
    // No signal is set here, unlike in the rounds above, and the report then speaks of a cancelled
    // join.
    TJoinOutcome cancelled{.Kind = TJoinOutcomeKind::joInterrupted};
    EXPECT_EQ(JoinReport(cancelled, Pieces, Output),
              "The join was cancelled, and rec/joined.avi was not written.\n");
}

} // namespace
} // namespace fourmend
