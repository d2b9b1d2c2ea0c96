// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What two files' formats differ in, and how a format and its differences read.

#include "MediaFormat.h"
#include "JoinCheck.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

const TMediaFormat Pal{.Width = 720,
                       .Height = 576,
                       .Rate = 25,
                       .Scale = 1,
                       .Compression = CapturedCode,
                       .Audio = TAudioFormat{.FormatTag = 0x55,
                                             .Channels = 2,
                                             .SampleRate = 48000,
                                             .BitsPerSample = 0,
                                             .BlockAlign = 1}};

template <typename TChange> TMediaFormat PalWith(TChange change) {
    TMediaFormat format = Pal;
    change(format);
    return format;
}

TEST(MediaFormat, DiffersInWhatAnEditorComparesAndInNothingElse) {
    struct TCase {
        const char* What;
        TMediaFormat Format;
        unsigned Differences;
    };
    const std::vector<TCase> cases = {
        {"the same", Pal, 0},
        {"the same rate written as another fraction",
         PalWith([](auto& f) { f.Rate = 1000000, f.Scale = 40000; }), 0},
        {"the compression code in the other case",
         PalWith([](auto& f) { f.Compression = NewCompressedCode; }), 0},
        {"width", PalWith([](auto& f) { f.Width = 704; }), fdFrameSize},
        {"height, drawn top-down", PalWith([](auto& f) { f.Height = -576; }), fdFrameSize},
        {"frame rate", PalWith([](auto& f) { f.Rate = 30000, f.Scale = 1001; }), fdFrameRate},
        {"no frame rate against one", PalWith([](auto& f) { f.Rate = 0, f.Scale = 0; }),
         fdFrameRate},
        {"compression", PalWith([](auto& f) {
             f.Compression = THandlerCode{'X', 'V', 'I', 'D'};
         }),
         fdCompression},
        {"no audio", PalWith([](auto& f) { f.Audio.reset(); }), fdAudio},
        {"audio format tag", PalWith([](auto& f) { f.Audio->FormatTag = 1; }), fdAudio},
        {"channels", PalWith([](auto& f) { f.Audio->Channels = 1; }), fdAudio},
        {"sample rate", PalWith([](auto& f) { f.Audio->SampleRate = 44100; }), fdAudio},
        {"bits per sample", PalWith([](auto& f) { f.Audio->BitsPerSample = 16; }), fdAudio},
        {"block alignment", PalWith([](auto& f) { f.Audio->BlockAlign = 4; }), fdAudio},
        {"size and audio", PalWith([](auto& f) {
             f.Width = 352;
             f.Audio.reset();
         }),
         fdFrameSize | fdAudio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FormatDifferences(Pal, c.Format), c.Differences);
        EXPECT_EQ(FormatDifferences(c.Format, Pal), c.Differences);
    }
    // Two files without a frame rate do not differ in it.
    const TMediaFormat noRate = PalWith([](auto& f) { f.Rate = 0, f.Scale = 0; });
    EXPECT_EQ(FormatDifferences(noRate, PalWith([](auto& f) { f.Rate = 7, f.Scale = 0; })), 0u);
}

TEST(MediaFormat, ReadsInAFewWords) {
    EXPECT_EQ(DescribeFormat(Pal), "720x576, 25 fps, video DIV3, audio 0x0055 2 ch 48000 Hz 0 bit "
                                   "align 1");
    EXPECT_EQ(DescribeFormat(PalWith([](auto& f) {
                  f.Rate = 30000, f.Scale = 1001;
                  f.Compression = {};
                  f.Audio.reset();
              })),
              "720x576, 29.97 fps, video 0x00000000, no audio");
    EXPECT_EQ(DescribeFormat(PalWith([](auto& f) { f.Rate = 0; })).substr(0, 28),
              "720x576, unknown frame rate,");

    EXPECT_EQ(DifferencesText(fdAudio), "audio format");
    EXPECT_EQ(DifferencesText(fdFrameSize | fdFrameRate), "frame size or frame rate");
    EXPECT_EQ(DifferencesText(fdFrameSize | fdFrameRate | fdCompression | fdAudio, "and"),
              "frame size, frame rate, video compression and audio format");
}

// Two rates that differ but round alike print exactly, in every format of the set that has one
// of them; a rate the same as another fraction is the same rate.
TEST(MediaFormat, ASetPrintsExactlyTheRatesThatWouldReadAlike) {
    const auto rate = [](std::uint32_t frames, std::uint32_t scale) {
        return PalWith([&](auto& f) {
            f.Rate = frames, f.Scale = scale;
            f.Audio.reset();
        });
    };
    const TMediaFormat ntsc = rate(30000, 1001);
    const TMediaFormat ntscTwice = rate(60000, 2002);
    const TMediaFormat decimal = rate(2997, 100);
    const TMediaFormat film = rate(24000, 1001);
    const TMediaFormat avih = rate(1000000, 33333);
    const TMediaFormat thirty = rate(30, 1);
    const TMediaFormat none = rate(0, 0);
    // The second part of each description: its frame rate.
    const auto rates = [](const std::vector<std::string>& described) {
        std::vector<std::string> printed;
        for (const auto& text : described) {
            const std::size_t start = text.empty() ? 0 : text.find(", ") + 2;
            printed.push_back(text.substr(start, text.find(',', start) - start));
        }
        return printed;
    };
    using TRates = std::vector<std::string>;
    EXPECT_EQ(rates(DescribeFormats({&ntsc, nullptr, &decimal, &film, &ntscTwice, &none})),
              (TRates{"30000/1001 fps", "", "29.97 fps", "23.976 fps", "30000/1001 fps",
                      "unknown frame rate"}));
    EXPECT_EQ(rates(DescribeFormats({&avih, &thirty, &Pal})),
              (TRates{"1000000/33333 fps", "30 fps", "25 fps"}));
    EXPECT_EQ(rates(DescribeFormats({&ntsc, &ntscTwice, &avih})),
              (TRates{"29.97 fps", "29.97 fps", "30 fps"}));
    EXPECT_TRUE(FrameRatePrintsExactly(Pal));
    EXPECT_TRUE(FrameRatePrintsExactly(decimal));
    EXPECT_TRUE(FrameRatePrintsExactly(none));
    EXPECT_FALSE(FrameRatePrintsExactly(ntsc));
    EXPECT_FALSE(FrameRatePrintsExactly(avih));
}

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
