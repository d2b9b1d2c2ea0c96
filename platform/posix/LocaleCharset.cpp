// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LocaleCharset.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>

namespace fourmend {

// Names the current locale's codeset and, for a single-byte one other than ASCII, tabulates its
// printable upper half; setlocale must run first, or the C locale answers.
TLocaleCharset LocaleCharset() {
    const std::string name = ::nl_langinfo(CODESET);
    if (name == "UTF-8" || name == "ANSI_X3.4-1968") {
        return {.Name = "UTF-8", .Charset = Utf8Charset};
    }
    TLocaleCharset locale{.Name = name, .Charset = {.Utf8 = false}};
    // In a multibyte set a high byte need not be a character by itself, so no table is filled.
    if (MB_CUR_MAX != 1) {
        return locale;
    }
    // glibc's wide characters are Unicode code points.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const std::wint_t character = std::btowc(static_cast<int>(byte));
        if (character != WEOF && std::iswprint(character)) {
            // In ISO-8859-1, byte 0xE9 puts U+00E9 at index 0x69.
            locale.Charset.HighCharacters[byte - 0x80] = static_cast<char32_t>(character);
        }
    }
    return locale;
}

} // namespace fourmend
