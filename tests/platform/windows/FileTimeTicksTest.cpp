// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileTimeTicks.h"

#include <gtest/gtest.h>
#include <limits>

namespace fourmend {
namespace {

constexpr std::uint64_t Ticks1970 = 116444736000000000;
constexpr std::uint64_t LargestTicks = std::numeric_limits<std::int64_t>::max();

TEST(FileTimeTicksTest, TicksAndTimesMatchExactlyBothWays) {
    const struct {
        std::uint64_t Ticks;
        TFileTime Time;
    } cases[] = {
        {0, {-11644473600, 0}},
        {Ticks1970, {0, 0}},
        {Ticks1970 + 1, {0, 100}},
        {Ticks1970 - 1, {-1, 999999900}},
        {129552068961234567, {1310733296, 123456700}},
        {LargestTicks, {922337203685 - 11644473600, 477580700}},
    };
    for (const auto& [ticks, time] : cases) {
        EXPECT_EQ(FileTimeFromTicks(ticks), time) << ticks;
        EXPECT_EQ(TicksFromFileTime(time), ticks) << ticks;
    }
}

TEST(FileTimeTicksTest, TimesAFileTimeCannotHoldAreRefused) {
    const TFileTime cases[] = {
        {-11644473601, 999999900},
        {922337203685 - 11644473600, 477580800},
        {922337203686 - 11644473600, 0},
        {std::numeric_limits<std::int64_t>::max(), 0},
        {std::numeric_limits<std::int64_t>::min(), 0},
        {0, 1000000000},
    };
    for (const auto& time : cases) {
        EXPECT_EQ(TicksFromFileTime(time), std::nullopt) << time.Seconds << "." << time.Nanoseconds;
    }
}

} // namespace
} // namespace fourmend
