// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

// Whether `text` is well-formed UTF-8: no stray or missing continuation byte, overlong form,
// surrogate or code point beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace fourmend
