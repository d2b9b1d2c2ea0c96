// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

#include <string>
#include <string_view>

namespace fourmend {

// A path, or any text that holds one, as printed, so that a file name can neither steer the
// terminal nor pass for another: valid printable UTF-8 stays as it is; control characters (C0,
// DEL and C1) and bytes that are not valid UTF-8 are written as \xNN, byte by byte; the invisible
// format characters and bidirectional controls (U+200B to U+200F, U+2028 to U+202E, U+2066 to
// U+2069, U+FEFF and the like) as \u{202E}; and a backslash, where it can be part of a name, as
// \\.
std::string PrintableText(std::string_view path);

// The same for text in `charset`: in UTF-8 as above; in a set of one byte a character, every byte
// that stands for no printable character of the set (a control character, an unused byte) as
// \xNN, the set's invisible and bidirectional format characters (as the marks of the Hebrew and
// Arabic sets) as \u{200F}, and a backslash as \\ where it can be part of a name.
std::string PrintableText(std::string_view path, const TTextCharset& charset);

// Whether `text` is well-formed UTF-8: no stray or missing continuation byte, overlong form,
// surrogate or code point beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace fourmend
