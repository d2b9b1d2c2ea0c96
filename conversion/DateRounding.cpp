// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateRounding.h"

#include <cstdint>

namespace fourmend {

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

struct TStepLength {
    TDateStep Step;
    std::int64_t Nanoseconds;
};

constexpr TStepLength StepLengths[] = {
    {TDateStep::dsTenthMicrosecond, 100},
    {TDateStep::dsMicrosecond, 1'000},
    {TDateStep::dsMillisecond, 1'000'000},
    {TDateStep::dsHundredthSecond, 10'000'000},
    {TDateStep::dsSecond, NanosecondsPerSecond},
    {TDateStep::dsTwoSeconds, 2 * NanosecondsPerSecond},
};

// The longest step there is, in whole seconds: times further apart are never a rounding.
constexpr std::uint64_t LongestStepSeconds = 2;

// Whether `time` is a whole number of steps of `length` nanoseconds since 1970, as a file
// system that keeps times in such steps gives them.
bool IsWholeSteps(const TFileTime& time, std::int64_t length) {
    if (length < NanosecondsPerSecond) {
        return time.Nanoseconds % length == 0;
    }
    return time.Nanoseconds == 0 && time.Seconds % (length / NanosecondsPerSecond) == 0;
}

// How far apart the two times' seconds are, without overflow at either end of the range.
std::uint64_t SecondsApart(std::int64_t a, std::int64_t b) {
    return a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                  : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

} // namespace

std::optional<TDateStep> RoundingStep(const TFileTime& asked, const TFileTime& kept) {
    if (asked == kept || SecondsApart(asked.Seconds, kept.Seconds) > LongestStepSeconds) {
        return std::nullopt;
    }
    const std::int64_t apart = (kept.Seconds - asked.Seconds) * NanosecondsPerSecond +
                               static_cast<std::int64_t>(kept.Nanoseconds) -
                               static_cast<std::int64_t>(asked.Nanoseconds);
    const std::int64_t distance = apart < 0 ? -apart : apart;
    for (const TStepLength& step : StepLengths) {
        if (distance < step.Nanoseconds && IsWholeSteps(kept, step.Nanoseconds)) {
            return step.Step;
        }
    }
    return std::nullopt;
}

} // namespace fourmend
