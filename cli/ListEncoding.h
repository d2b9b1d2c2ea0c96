// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fourmend {

// Turns text in a code page into UTF-8; none where a byte or a sequence of bytes stands for no
// character in that code page.
using TCodePageDecoder =
    std::function<std::optional<std::string>(std::string_view text, unsigned codePage)>;

// How the names of a file list without a byte-order mark are read. A byte-order mark always
// decides for itself.
struct TListText {
    enum EKind {
        // As its bytes show: UTF-16 little-endian where they plainly are, else UTF-8 where the
        // whole list is valid UTF-8, else in CodePage (0: its names stay the bytes they are, as
        // the file system has them).
        ltAsWritten,
        // UTF-8; a name that is not valid UTF-8 is skipped.
        ltUtf8,
        // UTF-16 little-endian.
        ltUtf16LittleEndian,
        // In CodePage, whatever the bytes look like.
        ltCodePage,
    };
    EKind Kind = ltAsWritten;
    unsigned CodePage = 0;
    // Needed wherever CodePage is not 0.
    TCodePageDecoder Decode;
};

// What a system that knows code pages tells about them.
struct TCodePages {
    // The code page lists written by the console's programs are in.
    unsigned Console = 0;
    unsigned Oem = 0;
    unsigned Ansi = 0;
    std::function<bool(unsigned codePage)> IsKnown;
    TCodePageDecoder Decode;
};

// The code pages that have a name of their own.
constexpr unsigned Utf8CodePage = 65001;
constexpr unsigned Utf16LittleEndianCodePage = 1200;

// The encoding that --list-encoding's value names, or what is wrong with it (echoing the value as
// it is, unescaped). Letter case aside,
// it is a code page's number ("850"), "cp" and its number ("cp1252"), "oem" or "ansi" for the
// system's two code pages, "utf-8" or "utf-16le".
struct TListEncodingChoice {
    std::optional<TListText> Text;
    std::string Fault;
};
TListEncodingChoice ListEncodingNamed(std::string_view name, const TCodePages& codePages,
                                      const TTextCatalogue& texts = TEnglishTexts());

// How the names of a list are read when no encoding is named: as its bytes show, a list that is
// neither UTF-16 nor UTF-8 in the console's code page.
TListText ListTextAsWritten(const TCodePages& codePages);

// Whether a list that has no byte-order mark is plainly UTF-16 little-endian, from `start`, its
// first bytes: read as 16-bit little-endian units, they hold a line end (U+000A), and the units
// before it hold no U+0000 and at least one printable ASCII character other than the space
// (U+0021 to U+007E), which in UTF-16 has a NUL byte that no list of 8-bit names can hold.
bool IsPlainlyUtf16LittleEndian(std::string_view start);

} // namespace fourmend
