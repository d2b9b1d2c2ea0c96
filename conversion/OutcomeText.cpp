// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeText.h"

#include <filesystem>

namespace fourmend {

namespace {

std::string TooShort(std::uint64_t size) {
    return "too short to hold a code (" + std::to_string(size) + " bytes)";
}

std::string Escaped(unsigned char byte) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    return {'\\', 'x', Digits[byte >> 4], Digits[byte & 0x0F]};
}

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 where none does: a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate or a code point
// beyond U+10FFFF.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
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
bool IsControl(const std::string& text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

// The code point of the well-formed UTF-8 sequence of `length` bytes at `at`.
char32_t CodePoint(const std::string& text, std::size_t at, std::size_t length) {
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
        {0x200B, 0x200F}, // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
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

std::string EscapedCodePoint(char32_t point) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int shift = 12; shift >= 0; shift -= 4) {
        hex += Digits[(point >> shift) & 0x0F];
    }
    return "\\u{" + hex + "}";
}

// Where the backslash separates folders it cannot be part of a name, so it stands for itself.
constexpr bool BackslashInNames = std::filesystem::path::preferred_separator != '\\';

std::string Worded(const TFileError& error, const TErrorWording& wording) {
    return wording ? wording(error) : error.Message;
}

// Whether the byte stands for itself in printed text: printable ASCII, the backslash aside where
// it is escaped. Most names are made of such bytes only.
bool PrintsAsItself(char c) {
    return c >= 0x20 && c < 0x7F && (c != '\\' || !BackslashInNames);
}

} // namespace

std::string PrintableText(const std::string& path) {
    std::size_t at = 0;
    while (at < path.size() && PrintsAsItself(path[at])) {
        ++at;
    }
    std::string printable(path, 0, at);
    while (at < path.size()) {
        const std::size_t length = Utf8SequenceLength(path, at);
        const auto first = static_cast<unsigned char>(path[at]);
        if (length == 0) {
            printable += Escaped(first);
            ++at;
        } else if (IsControl(path, at, length)) {
            for (std::size_t i = 0; i < length; ++i) {
                printable += Escaped(static_cast<unsigned char>(path[at + i]));
            }
            at += length;
        } else if (first == '\\' && BackslashInNames) {
            printable += "\\\\";
            ++at;
        } else if (length > 1 && IsFormatCharacter(CodePoint(path, at, length))) {
            printable += EscapedCodePoint(CodePoint(path, at, length));
            at += length;
        } else {
            printable.append(path, at, length);
            at += length;
        }
    }
    return printable;
}

std::string DescribeOutcome(const TFileOutcome& outcome, const TErrorWording& wording) {
    using enum TFileOutcomeKind;
    std::string what;
    switch (outcome.Kind) {
    case foRewritten:
        what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten);
        break;
    case foAlreadyRight:
        what = DescribeCode(*outcome.CodeFound) + ", already right";
        break;
    case foNotValid:
        what = DescribeCode(*outcome.CodeFound) + ", not a DIV3/div3 file";
        break;
    case foTooShort:
        what = TooShort(*outcome.Size) + ", not a DIV3/div3 file";
        break;
    case foNotOpened:
        what = "cannot open: " + Worded(*outcome.Error, wording);
        break;
    case foNotRegularFile:
        what = "not a regular file, skipped";
        break;
    case foChanged:
        what = "changed while being processed";
        break;
    case foReadOnlySkipped:
        what = outcome.Error ? "read-only, skipped (cannot clear read-only: " +
                                   Worded(*outcome.Error, wording) + ")"
                             : "read-only, skipped";
        break;
    case foDuplicate:
        what = "same file as " + PrintableText(*outcome.SameFileAs) + ", skipped";
        break;
    case foStopped:
        what = "stopped: " + Worded(*outcome.Error, wording);
        if (outcome.CodeWritten) {
            what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten) +
                   ", then " + what;
        }
        break;
    }
    return PrintableText(outcome.Path) + ": " + what;
}

std::vector<std::string> DescribeRestoreFailures(const TFileOutcome& outcome,
                                                 const TErrorWording& wording) {
    std::vector<std::string> lines;
    if (outcome.DateError) {
        lines.push_back(PrintableText(outcome.Path) +
                        ": could not keep its date: " + Worded(*outcome.DateError, wording));
    }
    if (outcome.AttributeError) {
        lines.push_back(PrintableText(outcome.Path) + ": could not be made read-only again: " +
                        Worded(*outcome.AttributeError, wording));
    }
    return lines;
}

std::string DescribeReading(const std::string& path, const TCodeReading& reading,
                            const TErrorWording& wording) {
    using enum TCodeReadingKind;
    std::string what;
    switch (reading.Kind) {
    case crCode:
        what = DescribeCode(*reading.Code);
        break;
    case crTooShort:
        what = TooShort(*reading.Size);
        break;
    case crNotRegularFile:
        what = "not a regular file";
        break;
    case crChanged:
        what = "changed while being read";
        break;
    case crNotOpened:
        what = "cannot open: " + Worded(*reading.Error, wording);
        break;
    case crFailed:
        what = "cannot read: " + Worded(*reading.Error, wording);
        break;
    }
    return PrintableText(path) + ": " + what;
}

} // namespace fourmend
