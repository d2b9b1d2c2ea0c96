// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrameRate.h"

#include <array>
#include <charconv>
#include <numeric>

namespace fourmend {

namespace {

// The rate with three decimals, less its trailing zeros and a point left without digits after it.
std::string ThreeDecimals(std::uint32_t rate, std::uint32_t scale) {
    // to_chars, unlike printf, writes a full stop whatever locale a window's toolkit has set.
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(rate) / scale,
                      std::chars_format::fixed, 3);
    std::string number(text.data(), written.ptr);
    while (number.ends_with('0')) {
        number.pop_back();
    }
    if (number.ends_with('.')) {
        number.pop_back();
    }
    return number;
}

std::string ExactNumber(std::uint32_t rate, std::uint32_t scale) {
    const std::uint32_t divisor = std::gcd(rate, scale);
    rate /= divisor;
    scale /= divisor;
    if (std::uint64_t{rate} * 1000 % scale == 0) {
        return ThreeDecimals(rate, scale);
    }
    return std::to_string(rate) + "/" + std::to_string(scale);
}

} // namespace

std::string FrameRateNumber(std::uint32_t rate, std::uint32_t scale, TRatePrint print) {
    if (print == TRatePrint::rpExact) {
        return ExactNumber(rate, scale);
    }
    std::string number = ThreeDecimals(rate, scale);
    // A rate below 0.0005 is still a rate, not none.
    return number == "0" ? ExactNumber(rate, scale) : number;
}

} // namespace fourmend
