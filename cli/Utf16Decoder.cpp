// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Utf16Decoder.h"

namespace fourmend {

namespace {

// Decodes UTF-16 little-endian bytes into UTF-8 for input that arrives in pieces. Take pairs bytes
// into units and units into code points, and each finished code point is appended here as one to
// four bytes. A lone byte or a high surrogate waits in the members between calls, so the pieces
// must come in order to the same decoder.
void AppendUtf8(char32_t point, std::string& text) {
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (point < 0x80) {
        text += byte(point);
    } else if (point < 0x800) {
        text += byte(0xC0 | (point >> 6));
        text += byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += byte(0xE0 | (point >> 12));
        text += byte(0x80 | ((point >> 6) & 0x3F));
        text += byte(0x80 | (point & 0x3F));
    } else {
        text += byte(0xF0 | (point >> 18));
        text += byte(0x80 | ((point >> 12) & 0x3F));
        text += byte(0x80 | ((point >> 6) & 0x3F));
        text += byte(0x80 | (point & 0x3F));
    }
}

} // namespace

bool TUtf16Decoder::Take(const char* begin, const char* const end, std::string& text) {
    while (begin != end) {
        const auto next = static_cast<unsigned char>(*begin++);
        if (!OddByte) {
            OddByte = next;
            continue;
        }
        const char32_t unit = static_cast<char32_t>(*OddByte | (next << 8));
        OddByte.reset();
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (HighSurrogate != 0) {
            if (!low) {
                return false;
            }
            // Each surrogate carries ten bits, the high one the upper ten: D83D DE00 gives 0x10000
            // + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(0x10000 + ((HighSurrogate - 0xD800) << 10) + (unit - 0xDC00), text);
            HighSurrogate = 0;
        } else if (high) {
            HighSurrogate = unit;
        } else if (low) {
            return false;
        } else {
            AppendUtf8(unit, text);
        }
    }
    // True also when half a character is held back; Complete() tells that.
    return true;
}

} // namespace fourmend
