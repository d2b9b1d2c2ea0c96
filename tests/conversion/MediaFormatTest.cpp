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

TEST(JoinCheck, ComparesEachFormatWithTheFirstAndLeavesOutFilesWithout) {
    const TMediaFormat small = PalWith([](auto& f) { f.Width = 352, f.Height = 288; });
    const TMediaFormat silent = PalWith([](auto& f) { f.Audio.reset(); });
    const TJoinCheck check = CheckJoin({nullptr, &Pal, &Pal, nullptr, &small, &silent});
    EXPECT_EQ(check.First, 1u);
    EXPECT_EQ(check.Compared, 4u);
    ASSERT_EQ(check.Mismatches.size(), 2u);
    EXPECT_EQ(check.Mismatches[0].Index, 4u);
    EXPECT_EQ(check.Mismatches[0].Differences, unsigned{fdFrameSize});
    EXPECT_EQ(check.Mismatches[1].Index, 5u);
    EXPECT_EQ(check.Differences, fdFrameSize | fdAudio);
    EXPECT_EQ(JoinWarning(check, "below."),
              "2 files differ from the first in frame size or audio format and may not join: "
              "see below.");

    const TJoinCheck one = CheckJoin({&Pal, &small});
    EXPECT_EQ(JoinWarning(one, "below."),
              "1 file differs from the first in frame size and may not join: see below.");

    for (const auto& agreeing : {CheckJoin({}), CheckJoin({nullptr}), CheckJoin({&Pal, &Pal})}) {
        EXPECT_TRUE(agreeing.Mismatches.empty());
        EXPECT_EQ(JoinWarning(agreeing, "below."), "");
    }
}

} // namespace
} // namespace fourmend
