// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How a frame rate prints, rounded and exactly.

#include "FrameRate.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// Rounded means to three decimals with trailing zeros dropped: 1000000/33333 is about 30.0003 and
// prints "30". Exact prints a decimal only where three places hold the rate, as in 23.976, and
// otherwise a reduced fraction: 60000/2002 becomes 30000/1001. A rate of 1/100000 would round to
// 0, so it stays a fraction in both.
TEST(FrameRate, PrintsRoundedWithoutADanglingPointAndExactlyInLowestTerms) {
    struct TCase {
        const char* What;
        std::uint32_t Rate;
        std::uint32_t Scale;
        const char* Rounded;
        const char* Exact;
    };
    const std::vector<TCase> cases = {
        {"whole", 25, 1, "25", "25"},
        {"whole as another fraction", 50, 2, "25", "25"},
        {"avih's 40000 microseconds", 1000000, 40000, "25", "25"},
        {"avih's 33333 microseconds, which rounds to a whole rate", 1000000, 33333, "30",
         "1000000/33333"},
        {"just above a whole rate", 25000001, 1000000, "25", "25000001/1000000"},
        {"just above 1", 1000001, 1000000, "1", "1000001/1000000"},
        {"NTSC", 30000, 1001, "29.97", "30000/1001"},
        {"NTSC as another fraction", 60000, 2002, "29.97", "30000/1001"},
        {"a decimal that is the rate", 2997, 100, "29.97", "29.97"},
        {"three decimals", 23976, 1000, "23.976", "23.976"},
        {"a half", 25, 2, "12.5", "12.5"},
        {"a rate that would round to none", 1, 100000, "1/100000", "1/100000"},
        {"the largest", 0xFFFFFFFF, 1, "4294967295", "4294967295"},
    };
    // Both ways of printing are checked on the same rate, so a case where they differ, such as
    // 29.97 against 30000/1001, shows that the exact one hides nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FrameRateNumber(c.Rate, c.Scale, TRatePrint::rpRounded), c.Rounded);
        EXPECT_EQ(FrameRateNumber(c.Rate, c.Scale, TRatePrint::rpExact), c.Exact);
    }
}

} // namespace
} // namespace fourmend
