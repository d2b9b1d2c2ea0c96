// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

namespace fourmend {

// The character set that printed text is in, as far as the text the programs compose needs it:
// how many bytes make a character, and which bytes of a name show as themselves.
struct TTextCharset {
    // UTF-8, where a character takes one to four bytes. Else every byte is a character, its
    // bytes below 0x80 are ASCII, and those from 0x80 on are the characters of HighCharacters.
    bool Utf8 = true;
    // The character (its Unicode code point) that each byte from 0x80 on stands for, or 0 where
    // it stands for none that prints (a control character, or a byte the set leaves unused). A
    // set of several bytes a character other than UTF-8 has no byte that prints here: each of its
    // characters is counted by its bytes, and a name shows only its ASCII as it is.
    std::array<char32_t, 128> HighCharacters{};
};

// UTF-8: what the windows show and what the command line writes in a UTF-8 locale.
inline constexpr TTextCharset Utf8Charset{};

} // namespace fourmend
