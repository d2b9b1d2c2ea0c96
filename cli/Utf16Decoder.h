// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fourmend {

// Turns UTF-16 little-endian bytes, taken a piece at a time, into UTF-8. A character cut by the
// end of a piece is completed by the next.
class TUtf16Decoder {
public:
    // Appends the UTF-8 of the characters completed by these bytes to `text`; false at a
    // surrogate without its partner, which no UTF-8 text can hold.
    bool Take(const char* begin, const char* end, std::string& text);
    // Whether the bytes so far end with a whole character.
    bool Complete() const { return !OddByte && HighSurrogate == 0; }

private:
    std::optional<unsigned char> OddByte;
    char32_t HighSurrogate = 0;
};

} // namespace fourmend
