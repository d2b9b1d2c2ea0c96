// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HandlerCode.h"

#include "HexDigits.h"

#include <algorithm>

namespace fourmend {

// Maps a mode to the code it writes and judges a found code against it, so the same four bytes can
// be right in one mode and due for rewriting in the other.
THandlerCode TargetCode(TConversionMode mode) {
    return mode == TConversionMode::cmCaptured ? CapturedCode : NewCompressedCode;
}

TCodeVerdict ClassifyCode(TConversionMode mode, const THandlerCode& codeFound) {
    // Tested before the known codes, so that a match below can only be the other code: under
    // cmCaptured, "div3" gets there and "DIV3" does not.
    if (SameCode(codeFound, TargetCode(mode))) {
        return TCodeVerdict::cvAlreadyRight;
    }
    if (SameCode(codeFound, CapturedCode) || SameCode(codeFound, NewCompressedCode)) {
        return TCodeVerdict::cvToRewrite;
    }
    return TCodeVerdict::cvNotValid;
}

std::string DescribeCode(const THandlerCode& code) {
    // One byte outside 0x20 to 0x7e turns the whole code to hex: 'D', 'I', 'V', 0 gives
    // "0x44495600".
    const bool printable =
        std::all_of(code.begin(), code.end(), [](std::uint8_t c) { return c >= 0x20 && c < 0x7f; });
    if (printable) {
        return std::string(code.begin(), code.end());
    }
    std::string hex = "0x";
    for (std::uint8_t c : code) {
        AppendHex(hex, c, 2);
    }
    return hex;
}

} // namespace fourmend
