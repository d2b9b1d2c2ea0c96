// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

namespace fourmend::testing {

// ISO-8859-1 as a locale of it describes it: 0x80 to 0x9F are control characters, and every byte
// from 0xA0 on is the code point of its own value.
inline TTextCharset Latin1Charset() {
    TTextCharset latin1{.Utf8 = false};
    for (char32_t byte = 0xA0; byte <= 0xFF; ++byte) {
        latin1.HighCharacters[byte - 0x80] = byte;
    }
    return latin1;
}

} // namespace fourmend::testing
