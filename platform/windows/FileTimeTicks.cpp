// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileTimeTicks.h"

#include <limits>

namespace fourmend {

namespace {

// Converts between Windows ticks and the seconds and nanoseconds of a TFileTime, whose seconds
// count from 1970. Turning ticks into a time cannot fail; the way back checks the range first, so
// that its arithmetic cannot wrap.
constexpr std::uint64_t TicksPerSecond = 10'000'000;
constexpr std::uint32_t NanosecondsPerTick = 100;
// Seconds from 1601-01-01 to 1970-01-01, both UTC.
constexpr std::int64_t SecondsFrom1601To1970 = 11'644'473'600;
// The largest tick count that Windows accepts as a time.
constexpr std::uint64_t LargestTicks = std::numeric_limits<std::int64_t>::max();

} // namespace

TFileTime FileTimeFromTicks(std::uint64_t ticks) {
    const auto seconds = static_cast<std::int64_t>(ticks / TicksPerSecond);
    const auto remainder = static_cast<std::uint32_t>(ticks % TicksPerSecond);
    // Nanoseconds count forward even before 1970, where Seconds is negative: 5 ticks give
    // -11,644,473,600 seconds and 500 nanoseconds.
    return TFileTime{.Seconds = seconds - SecondsFrom1601To1970,
                     .Nanoseconds = remainder * NanosecondsPerTick};
}

std::optional<std::uint64_t> TicksFromFileTime(const TFileTime& time) {
    constexpr std::int64_t LatestSecond =
        static_cast<std::int64_t>(LargestTicks / TicksPerSecond) - SecondsFrom1601To1970;
    if (time.Seconds < -SecondsFrom1601To1970 || time.Seconds > LatestSecond ||
        time.Nanoseconds >= 1'000'000'000) {
        return std::nullopt;
    }
    const auto seconds = static_cast<std::uint64_t>(time.Seconds + SecondsFrom1601To1970);
    // A part smaller than a tick is dropped: 250 nanoseconds become 2 ticks.
    const std::uint64_t ticks = seconds * TicksPerSecond + time.Nanoseconds / NanosecondsPerTick;
    // LatestSecond itself passes the check above, but only its first 4,775,807 ticks fit.
    if (ticks > LargestTicks) {
        return std::nullopt;
    }
    return ticks;
}

} // namespace fourmend
