// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What two files' formats differ in, and how a format and its differences read.

#include "MediaFormat.h"
#include "PalFormat.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Pins down how two media formats are compared and how formats, differences and frame rates are
// put into words. The comparison and description tests start from the shared Pal format and change
// a few fields through PalWith, so a result can be traced to those fields. The comparison yields a
// set of fd bits, which DifferencesText turns into words. The last test describes formats as a
// set, because how one rate prints can depend on the others beside it.
TEST(MediaFormat, DiffersInWhatAnEditorComparesAndInNothingElse) {
    struct TCase {
        const char* What;
        TMediaFormat Format;
        unsigned Differences;
    };
    // Rates compare by value: 1000000/40000 is 25, the same as Pal, so no bit is set. Codes that
    // differ only in case count as equal too, while XVID does not. Each audio field is changed
    // alone, and all of them lead to the single fdAudio bit.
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
        // Swapping the two formats must give the same bits, which also covers audio or a frame
        // rate missing on the left side.
        EXPECT_EQ(FormatDifferences(c.Format, Pal), c.Differences);
    }
    // Two files without a frame rate do not differ in it.
    const TMediaFormat noRate = PalWith([](auto& f) { f.Rate = 0, f.Scale = 0; });
    // A scale of 0 means no frame rate even when the rate is 7, so 7/0 equals 0/0 here.
    EXPECT_EQ(FormatDifferences(noRate, PalWith([](auto& f) { f.Rate = 7, f.Scale = 0; })), 0u);
}

TEST(MediaFormat, ReadsInAFewWords) {
    EXPECT_EQ(DescribeFormat(Pal), "720x576, 25 fps, video DIV3, audio 0x0055 2 ch 48000 Hz 0 bit "
                                   "align 1");
    // 30000/1001 is 29.97003 and is rounded to 29.97. A code of four zero bytes has no letters to
    // show and is written as a hexadecimal number.
    EXPECT_EQ(DescribeFormat(PalWith([](auto& f) {
                  f.Rate = 30000, f.Scale = 1001;
                  f.Compression = {};
                  f.Audio.reset();
              })),
              "720x576, 29.97 fps, video 0x00000000, no audio");
    // Only the rate is zeroed and the scale stays, so a zero in either one is enough for an
    // unknown rate. The 28 characters end with the comma after it.
    EXPECT_EQ(DescribeFormat(PalWith([](auto& f) { f.Rate = 0; })).substr(0, 28),
              "720x576, unknown frame rate,");

    EXPECT_EQ(DifferencesText(fdAudio), "audio format");
    EXPECT_EQ(DifferencesText(fdFrameSize | fdFrameRate), "frame size or frame rate");
    // The joining word stands only before the last item, with commas between the earlier ones;
    // without the second argument it is "or".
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
            // An empty description must skip the search: find would return npos, adding 2 would
            // wrap to 1, and substr would throw for a start past the end.
            const std::size_t start = text.empty() ? 0 : text.find(", ") + 2;
            printed.push_back(text.substr(start, text.find(',', start) - start));
        }
        return printed;
    };
    using TRates = std::vector<std::string>;
    // A null entry keeps its place as an empty text. 30000/1001 and 2997/100 would both read
    // 29.97, so the rounded one becomes a fraction, in lowest terms even for 60000/2002, while the
    // exact one stays decimal. The film rate clashes with nothing and stays rounded.
    EXPECT_EQ(rates(DescribeFormats({&ntsc, nullptr, &decimal, &film, &ntscTwice, &none})),
              (TRates{"30000/1001 fps", "", "29.97 fps", "23.976 fps", "30000/1001 fps",
                      "unknown frame rate"}));
    EXPECT_EQ(rates(DescribeFormats({&avih, &thirty, &Pal})),
              (TRates{"1000000/33333 fps", "30 fps", "25 fps"}));
    // Two spellings of one rate are no clash, and 1000000/33333, about 30.0003, may read 30 when
    // no true 30 is in the set.
    EXPECT_EQ(rates(DescribeFormats({&ntsc, &ntscTwice, &avih})),
              (TRates{"29.97 fps", "29.97 fps", "30 fps"}));
    EXPECT_TRUE(FrameRatePrintsExactly(Pal));
    EXPECT_TRUE(FrameRatePrintsExactly(decimal));
    // Without a rate there is nothing to round, so this counts as exact.
    EXPECT_TRUE(FrameRatePrintsExactly(none));
    EXPECT_FALSE(FrameRatePrintsExactly(ntsc));
    EXPECT_FALSE(FrameRatePrintsExactly(avih));
}

} // namespace
} // namespace fourmend
