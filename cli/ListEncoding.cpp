// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListEncoding.h"

#include <algorithm>
#include <cstdint>

namespace fourmend {

namespace {

// Turns the value of --list-encoding into a TListText, and judges from a list's first bytes
// whether it is UTF-16. ListEncodingNamed lowers the case, tries the words first and then a
// number, and both ways end in InCodePage, so "utf-8", "65001" and "cp65001" give the same result.
// A choice carries either Text or Fault. ListTextAsWritten serves the case where no encoding was
// named.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        // Only ASCII letters change, whatever the locale, and bytes above 0x7F pass through
        // untouched.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The number that `digits` is, if it is one that a code page could have.
std::optional<unsigned> CodePageNumber(std::string_view digits) {
    // Five digits cannot overflow the sum below. "00850" is read as 850, "000850" is refused, and
    // so is a bare "cp", which leaves no digits.
    if (digits.empty() || digits.size() > 5) {
        return std::nullopt;
    }
    unsigned number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > 0xFFFF) {
        return std::nullopt;
    }
    return number;
}

// The two Unicode encodings get a kind of their own and need no decoder.
TListText InCodePage(unsigned codePage, const TCodePages& codePages) {
    if (codePage == Utf8CodePage) {
        return {.Kind = TListText::ltUtf8};
    }
    if (codePage == Utf16LittleEndianCodePage) {
        return {.Kind = TListText::ltUtf16LittleEndian};
    }
    return {.Kind = TListText::ltCodePage, .CodePage = codePage, .Decode = codePages.Decode};
}

} // namespace

TListEncodingChoice ListEncodingNamed(std::string_view name, const TCodePages& codePages,
                                      const TTextCatalogue& texts) {
    const std::string lower = LowerCase(name);
    if (lower == "utf-8" || lower == "utf8") {
        return {.Text = InCodePage(Utf8CodePage, codePages)};
    }
    if (lower == "utf-16le" || lower == "utf16le") {
        return {.Text = InCodePage(Utf16LittleEndianCodePage, codePages)};
    }
    if (lower == "oem") {
        return {.Text = InCodePage(codePages.Oem, codePages)};
    }
    if (lower == "ansi") {
        return {.Text = InCodePage(codePages.Ansi, codePages)};
    }
    // The view points into `lower`, which must outlive it: "cp1252" gives "1252", and "850" stays
    // whole.
    const std::string_view digits = std::string_view(lower).substr(lower.starts_with("cp") ? 2 : 0);
    const std::optional<unsigned> number = CodePageNumber(digits);
    if (!number) {
        return {.Fault = FormatText(texts.Text("unknown list encoding '%s': give a code page's "
                                               "number (850), cp and its number (cp1252), oem, "
                                               "ansi, utf-8 or utf-16le"),
                                    {name})};
    }
    // Comes before the IsKnown test, so these two are accepted even on a system that knows no code
    // pages.
    if (*number == Utf8CodePage || *number == Utf16LittleEndianCodePage) {
        return {.Text = InCodePage(*number, codePages)};
    }
    // 0 is refused because CodePage 0 stands for names kept as bytes. An empty IsKnown must be
    // tested first, as calling it would throw.
    if (*number == 0 || !codePages.IsKnown || !codePages.IsKnown(*number)) {
        return {.Fault = FormatText(texts.Text("code page %s is not one this system can read a "
                                               "list in"),
                                    {std::to_string(*number)})};
    }
    return {.Text = InCodePage(*number, codePages)};
}

TListText ListTextAsWritten(const TCodePages& codePages) {
    return {
        .Kind = TListText::ltAsWritten, .CodePage = codePages.Console, .Decode = codePages.Decode};
}

bool IsPlainlyUtf16LittleEndian(std::string_view start) {
    bool printableAscii = false;
    for (std::size_t at = 0; at + 1 < start.size(); at += 2) {
        // The casts to unsigned char stop bytes above 0x7F from being sign-extended into the other
        // half.
        const auto unit = static_cast<std::uint16_t>(
            static_cast<unsigned char>(start[at]) | static_cast<unsigned char>(start[at + 1]) << 8);
        if (unit == u'\n') {
            return printableAscii;
        }
        if (unit == 0) {
            return false;
        }
        printableAscii = printableAscii || (unit > u' ' && unit < 0x7F);
    }
    return false;
}

} // namespace fourmend
