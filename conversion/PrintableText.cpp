// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrintableText.h"

#include "HexDigits.h"

#include <filesystem>
#include <string_view>

namespace fourmend {

namespace {

void AppendEscaped(std::string& text, unsigned char byte) {
    text += "\\x";
    AppendHex(text, byte, 2);
}

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 where none does: a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate or a code point
// beyond U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range the second byte must lie in
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Whether the sequence at `at` is a C0 control, DEL or a C1 control (U+0080 to U+009F).
bool IsControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

// The code point of the well-formed UTF-8 sequence of `length` bytes at `at`.
char32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
    static constexpr unsigned char LeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = static_cast<unsigned char>(text[at]) & LeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return point;
}

// Characters that draw nothing yet change how a terminal shows the rest of the line: the
// bidirectional controls, which can reverse it (an outcome included), and the invisible
// spaces, joiners, marks, separators and byte-order mark, which let one name pass for another.
bool IsFormatCharacter(char32_t point) {
    struct TRange {
        char32_t First;
        char32_t Last;
    };
    static constexpr TRange Ranges[] = {
        {0x061C, 0x061C}, // Arabic letter mark
        {0x200B,
         0x200F}, // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
        {0x2028, 0x202E}, // line and paragraph separators; bidirectional embeddings and overrides
        {0x2060, 0x2064}, // word joiner and the invisible operators
        {0x2066, 0x2069}, // bidirectional isolates
        {0xFEFF, 0xFEFF}, // zero-width no-break space, the byte-order mark
    };
    for (const auto& range : Ranges) {
        if (point >= range.First && point <= range.Last) {
            return true;
        }
    }
    return false;
}

void AppendEscapedCodePoint(std::string& text, char32_t point) {
    text += "\\u{";
    AppendHex(text, point, 4);
    text += '}';
}

// Where the backslash separates folders it cannot be part of a name, so it stands for itself.
constexpr bool BackslashInNames = std::filesystem::path::preferred_separator != '\\';

// Whether the byte stands for itself in printed text: printable ASCII, the backslash aside where
// it is escaped. Most names are made of such bytes only.
bool PrintsAsItself(char c) {
    return c >= 0x20 && c < 0x7F && (c != '\\' || !BackslashInNames);
}

// A code point that a byte of a set of one byte a character may stand for, and that prints.
bool PrintsInSingleByteSet(char32_t point) {
    return point >= 0xA0 && !IsFormatCharacter(point);
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string PrintableText(std::string_view path) {
    std::size_t at = 0;
    while (at < path.size() && PrintsAsItself(path[at])) {
        ++at;
    }
    std::string printable(path.substr(0, at));
    while (at < path.size()) {
        const std::size_t length = Utf8SequenceLength(path, at);
        const auto first = static_cast<unsigned char>(path[at]);
        if (length == 0) {
            AppendEscaped(printable, first);
            ++at;
        } else if (IsControl(path, at, length)) {
            for (std::size_t i = 0; i < length; ++i) {
                AppendEscaped(printable, static_cast<unsigned char>(path[at + i]));
            }
            at += length;
        } else if (first == '\\' && BackslashInNames) {
            printable += "\\\\";
            ++at;
        } else if (length > 1 && IsFormatCharacter(CodePoint(path, at, length))) {
            AppendEscapedCodePoint(printable, CodePoint(path, at, length));
            at += length;
        } else {
            printable.append(path, at, length);
            at += length;
        }
    }
    return printable;
}

std::string PrintableText(std::string_view path, const TTextCharset& charset) {
    if (charset.Utf8) {
        return PrintableText(path);
    }
    std::string printable;
    printable.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            if (PrintsAsItself(c)) {
                printable += c;
            } else if (c == '\\') {
                printable += "\\\\";
            } else {
                AppendEscaped(printable, byte);
            }
            continue;
        }
        const char32_t point = charset.HighCharacters[byte - 0x80];
        if (PrintsInSingleByteSet(point)) {
            printable += c;
        } else if (IsFormatCharacter(point)) {
            AppendEscapedCodePoint(printable, point);
        } else {
            AppendEscaped(printable, byte);
        }
    }
    return printable;
}

} // namespace fourmend
