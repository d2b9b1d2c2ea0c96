// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Which files' formats the join check compares, with which, and how it tells what differs.

#include "JoinCheck.h"
#include "PalFormat.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

const THandlerCode Xvid{'X', 'V', 'I', 'D'};

// A file as the join check takes it: DIV3 or div3 unless said otherwise.
TJoinFile Carrying(const TMediaFormat* format, THandlerCode code = NewCompressedCode) {
    return {code, format};
}

// The others are compared with the format most files share, whatever order the files came in;
// of formats shared by as many files, the one met first. Files without a format, or of another
// code than the two, are not compared.
TEST(JoinCheck, ComparesEachFormatWithTheOneMostFilesShare) {
    const TMediaFormat large = PalWith([](auto& f) { f.Width = 352, f.Height = 288; });
    const TMediaFormat small = PalWith([](auto& f) { f.Width = 176, f.Height = 144; });
    const TMediaFormat silent = PalWith([](auto& f) { f.Audio.reset(); });
    const TMediaFormat xvid = PalWith([](auto& f) { f.Compression = Xvid; });
    struct TCase {
        const char* What;
        std::vector<TJoinFile> Files;
        std::optional<std::size_t> Reference;
        std::size_t Compared;
        std::vector<std::size_t> Mismatches;
    };
    const std::vector<TCase> cases = {
        {"the odd file first",
         {Carrying(&large), Carrying(&small), Carrying(&small, CapturedCode)},
         1,
         3,
         {0}},
        {"the odd file last", {Carrying(&small), Carrying(&small), Carrying(&large)}, 0, 3, {2}},
        {"a tie: the first file's", {Carrying(&large), Carrying(&small)}, 0, 2, {1}},
        {"a tie of two pairs: the pair met first",
         {Carrying(&silent), Carrying(&small), Carrying(&small), Carrying(&silent)},
         0,
         4,
         {1, 2}},
        {"files without a format are left out",
         {Carrying(nullptr), Carrying(&large), Carrying(nullptr), Carrying(&small),
          Carrying(&small)},
         3,
         3,
         {1}},
        {"a file of another code is left out",
         {Carrying(&Pal, CapturedCode), Carrying(&Pal), Carrying(&xvid, Xvid)},
         0,
         2,
         {}},
        {"a file that has no code is left out", {Carrying(&Pal), {std::nullopt, &large}}, 0, 1, {}},
        {"nothing to compare", {Carrying(nullptr), {Xvid, &xvid}}, std::nullopt, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TJoinCheck check = CheckJoin(c.Files);
        EXPECT_EQ(check.Reference, c.Reference);
        EXPECT_EQ(check.Compared, c.Compared);
        std::vector<std::size_t> mismatches;
        for (const auto& mismatch : check.Mismatches) {
            mismatches.push_back(mismatch.Index);
        }
        EXPECT_EQ(mismatches, c.Mismatches);
    }
}

TEST(JoinCheck, NamesTheReferenceAndWhatDiffersInAllFiles) {
    const TMediaFormat small = PalWith([](auto& f) { f.Width = 352, f.Height = 288; });
    const TMediaFormat silent = PalWith([](auto& f) { f.Audio.reset(); });
    const TJoinCheck check =
        CheckJoin({Carrying(&small), Carrying(&Pal), Carrying(&Pal), Carrying(&silent)});
    ASSERT_EQ(check.Mismatches.size(), 2u);
    EXPECT_EQ(check.Mismatches[0].Differences, unsigned{fdFrameSize});
    EXPECT_EQ(check.Mismatches[1].Differences, unsigned{fdAudio});
    EXPECT_EQ(check.Differences, fdFrameSize | fdAudio);
    EXPECT_EQ(JoinWarning(check, "b.avi", "below."),
              "2 files differ from b.avi in frame size or audio format and may not join: "
              "see below.");
    EXPECT_EQ(JoinWarning(CheckJoin({Carrying(&Pal), Carrying(&small)}), "a.avi", "below."),
              "1 file differs from a.avi in frame size and may not join: see below.");
    EXPECT_EQ(JoinWarning(CheckJoin({Carrying(&Pal), Carrying(&Pal)}), "a.avi", "below."), "");
}

// What one file differs in names each of its differences, the last after "and", as the lines that
// name the files that differ give it.
TEST(JoinCheck, NamesEveryDifferenceOfOneFile) {
    EXPECT_EQ(MismatchText(fdAudio), "audio format");
    EXPECT_EQ(MismatchText(fdFrameSize | fdAudio), "frame size and audio format");
    EXPECT_EQ(MismatchText(fdFrameSize | fdFrameRate | fdCompression),
              "frame size, frame rate and video compression");
}

// The formats of the files compared are described, with rates exact where two of them would
// read alike; a file of another code, not compared, neither gets a description nor makes a rate
// exact.
TEST(JoinCheck, DescribesTheFormatsOfTheFilesCompared) {
    const TMediaFormat ntsc = PalWith([](auto& f) { f.Rate = 30000, f.Scale = 1001; });
    const TMediaFormat decimal = PalWith([](auto& f) { f.Rate = 2997, f.Scale = 100; });
    const std::string audio = ", audio 0x0055 2 ch 48000 Hz 0 bit align 1";
    EXPECT_EQ(DescribeComparedFormats({Carrying(&ntsc), Carrying(&decimal), Carrying(nullptr)}),
              (std::vector<std::string>{"720x576, 30000/1001 fps, video DIV3" + audio,
                                        "720x576, 29.97 fps, video DIV3" + audio, ""}));
    EXPECT_EQ(DescribeComparedFormats({Carrying(&ntsc), Carrying(&decimal, Xvid)}),
              (std::vector<std::string>{"720x576, 29.97 fps, video DIV3" + audio, ""}));
}

} // namespace
} // namespace fourmend
