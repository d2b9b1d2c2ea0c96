// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HandlerCode.h"

#include <algorithm>

namespace fourmend {

THandlerCode TargetCode(TConversionMode mode) {
    return mode == TConversionMode::cmCaptured ? CapturedCode : NewCompressedCode;
}

std::optional<THandlerCode> ClassifyCode(TConversionMode mode, const THandlerCode& codeFound,
                                         TBatchTally& tally) {
    const THandlerCode target = TargetCode(mode);
    const THandlerCode other =
        mode == TConversionMode::cmCaptured ? NewCompressedCode : CapturedCode;
    auto& targetCounter =
        mode == TConversionMode::cmCaptured ? tally.CapturedBefore : tally.NewCompressedBefore;
    auto& otherCounter =
        mode == TConversionMode::cmCaptured ? tally.NewCompressedBefore : tally.CapturedBefore;

    if (codeFound == other) {
        ++otherCounter;
        return target;
    }
    if (codeFound == target) {
        ++targetCounter;
        ++tally.AlreadyRight;
        return std::nullopt;
    }
    ++tally.NotValid;
    return std::nullopt;
}

std::string DescribeCode(const THandlerCode& code) {
    const bool printable =
        std::all_of(code.begin(), code.end(), [](std::uint8_t c) { return c >= 0x20 && c < 0x7f; });
    if (printable) {
        return std::string(code.begin(), code.end());
    }
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    for (std::uint8_t c : code) {
        hex += Digits[c >> 4];
        hex += Digits[c & 0x0F];
    }
    return hex;
}

} // namespace fourmend
