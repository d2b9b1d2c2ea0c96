// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateRounding.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace fourmend {
namespace {

// Checks from a table how RoundingStep explains the gap between the date asked for and the date a
// file system kept. A row passes if the finest fitting step is named, or none when the dates are
// equal or too far apart to be a rounding.
struct TRoundingCase {
    const char* What;
    TFileTime Asked;
    TFileTime Kept;
    std::optional<TDateStep> Step;
};

TEST(RoundingStep, NamesTheFinestStepThatExplainsTheDateKept) {
    using enum TDateStep;
    // Being odd, this second cannot be kept in steps of two seconds, which tells those rows from
    // whole seconds.
    constexpr std::int64_t Odd = 1'600'000'001;
    // The distance between Max and Min does not fit in 64 bits, so a plain subtraction would
    // overflow.
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    const std::vector<TRoundingCase> cases = {
        {"kept exactly", {Odd, 123'456'789}, {Odd, 123'456'789}, std::nullopt},
        {"NTFS ticks", {Odd, 123'456'789}, {Odd, 123'456'700}, dsTenthMicrosecond},
        {"microseconds", {Odd, 123'456'789}, {Odd, 123'457'000}, dsMicrosecond},
        {"milliseconds", {Odd, 123'456'789}, {Odd, 123'000'000}, dsMillisecond},
        {"exFAT's hundredths", {Odd, 123'456'789}, {Odd, 120'000'000}, dsHundredthSecond},
        {"whole seconds, cut", {Odd, 999'999'999}, {Odd, 0}, dsSecond},
        {"whole seconds, up", {Odd, 500'000'000}, {Odd + 1, 0}, dsSecond},
        // A whole second away is no rounding to seconds, but one to FAT's even seconds.
        {"FAT, an odd second", {Odd, 0}, {Odd - 1, 0}, dsTwoSeconds},
        {"up by a tenth, to an even second", {Odd, 900'000'000}, {Odd + 1, 0}, dsSecond},
        {"FAT, cut by almost 2 s", {Odd, 999'999'999}, {Odd - 1, 0}, dsTwoSeconds},
        {"FAT before 1970", {-3, 500'000'000}, {-4, 0}, dsTwoSeconds},
        // Another date, however near: not a whole step, or a step or more away.
        {"two seconds away", {Odd - 1, 0}, {Odd + 1, 0}, std::nullopt},
        {"an odd second away", {Odd - 1, 0}, {Odd, 0}, std::nullopt},
        {"half a second, not a step", {Odd, 0}, {Odd, 500'000'001}, std::nullopt},
        {"the run's own moment", {Odd, 0}, {1'700'000'000, 0}, std::nullopt},
        {"the ends of the range", {Min, 0}, {Max, 0}, std::nullopt},
        {"the ends of the range, swapped", {Max, 999'999'999}, {Min, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(RoundingStep(c.Asked, c.Kept), c.Step);
    }
}

} // namespace
} // namespace fourmend
