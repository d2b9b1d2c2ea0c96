// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace fourmend {

// How a frame rate of Rate / Scale frames per second is printed.
enum class TRatePrint {
    // At most three decimals, without trailing zeros or point: "25", "29.97", "30" for
    // 1000000 / 33333; a rate that would print as "0" is given exactly.
    rpRounded,
    // The rate itself: a decimal where one of at most three places is it ("29.97" for 2997 / 100),
    // else the fraction in lowest terms ("30000/1001").
    rpExact,
};

// The number of frames per second, without the unit. Rate and scale are both non-zero.
std::string FrameRateNumber(std::uint32_t rate, std::uint32_t scale, TRatePrint print);

} // namespace fourmend
