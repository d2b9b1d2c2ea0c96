// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace fourmend {

// The four bytes of the video handler code, compared byte for byte: case matters.
using THandlerCode = std::array<std::uint8_t, 4>;

// Where the first stream header keeps its handler code in an AVI file laid out the usual way. The
// code is found by reading the header (ScanAviHeader); a code elsewhere is reported with its
// offset, one here without.
inline constexpr std::uint64_t HandlerCodeOffset = 112;

// The smallest file that holds all four bytes of the code in the usual layout, which no AVI
// header puts any earlier: a smaller file is reported as too short without being read.
inline constexpr std::uint64_t MinimumFileSize = HandlerCodeOffset + 4;

inline constexpr THandlerCode CapturedCode = {'D', 'I', 'V', '3'};
inline constexpr THandlerCode NewCompressedCode = {'d', 'i', 'v', '3'};

enum class TConversionMode {
    cmCaptured,      // writes "DIV3"
    cmNewCompressed, // writes "div3"
};

THandlerCode TargetCode(TConversionMode mode);

// Whether two codes are the same four bytes, compared as one word: a run compares each file's
// code a few times, and std::array's comparison calls memcmp for it.
inline bool SameCode(const THandlerCode& a, const THandlerCode& b) {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::memcpy(&left, a.data(), sizeof left);
    std::memcpy(&right, b.data(), sizeof right);
    return left == right;
}

// What the code found in a file means for a run in `mode`.
enum class TCodeVerdict {
    cvToRewrite,    // the other code: the file gets TargetCode(mode)
    cvAlreadyRight, // the target code: the file is left as it is
    cvNotValid,     // neither code: the file is left as it is
};

// Decides what becomes of a file by the code found in it. Counting is the run's, once the file's
// outcome is known (CountOutcome).
TCodeVerdict ClassifyCode(TConversionMode mode, const THandlerCode& codeFound);

// The code as text: its four characters when all are printable ASCII, else its bytes in hex.
std::string DescribeCode(const THandlerCode& code);

} // namespace fourmend
