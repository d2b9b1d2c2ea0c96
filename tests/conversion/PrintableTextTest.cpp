// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How a name is printed so that it can neither steer the terminal nor pass for another.

#include "PrintableText.h"
#include "Latin1Charset.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// A printed name can neither steer the terminal nor pass for another name: valid printable UTF-8
// stays, controls and invalid bytes are written as \xNN byte by byte, invisible and bidirectional
// format characters as \u{NNNN}, and the backslash as \\.
TEST(PrintableText, IsUnambiguousAndSafe) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain name.avi", "plain name.avi"},
        {"a\\b.avi", "a\\\\b.avi"},
        {"looks like\\x0A.avi", "looks like\\\\x0A.avi"},
        {"is a\n.avi", "is a\\x0A.avi"},
        {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\xC2\\x9B2J"},
        {"c1 \xc2\x80 \xc2\x9f", "c1 \\xC2\\x80 \\xC2\\x9F"},
        {"no-break\xc2\xa0space", "no-break\xc2\xa0space"},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xac", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xac"},
        {"latin-1 caf\xe9.avi", "latin-1 caf\\xE9.avi"},
        {"bad\xff\xfe.avi", "bad\\xFF\\xFE.avi"},
        {"lone \x9b", "lone \\x9B"},
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"cut \xe6\x97", "cut \\xE6\\x97"},
        {"cut \xe6x", "cut \\xE6x"},
        // Bidirectional controls and invisible characters, which would reorder or hide parts of
        // the line; their neighbours that draw something stay.
        {"evil\xe2\x80\xaeiva.exe", "evil\\u{202E}iva.exe"},
        {"\xe2\x80\xaa\xe2\x80\xad\xe2\x81\xa6\xe2\x81\xa9",
         "\\u{202A}\\u{202D}\\u{2066}\\u{2069}"},
        {"a\xe2\x80\x8b\xe2\x80\x8f"
         "b",
         "a\\u{200B}\\u{200F}b"},
        {"line\xe2\x80\xa8para\xe2\x80\xa9", "line\\u{2028}para\\u{2029}"},
        {"\xef\xbb\xbf"
         "bom.avi",
         "\\u{FEFF}bom.avi"},
        {"alm\xd8\x9c", "alm\\u{061C}"},
        {"dash\xe2\x80\x90 \xe2\x80\xb0 \xef\xbb\xbe",
         "dash\xe2\x80\x90 \xe2\x80\xb0 \xef\xbb\xbe"},
    };
    for (const auto& [path, printed] : cases) {
        EXPECT_EQ(PrintableText(path), printed) << printed;
    }
}

// In a set of one byte a character the bytes are its characters: those that print stay, however
// a name in UTF-8 reads there, and the set's control characters, unused bytes and format
// characters are escaped as in UTF-8.
TEST(PrintableText, InASetOfOneByteACharacterKeepsToItsCharacters) {
    const TTextCharset latin1 = Latin1Charset();
    // Hebrew's ISO-8859-8: its marks of direction, and 0xDF stands for nothing.
    TTextCharset hebrew = latin1;
    hebrew.HighCharacters[0xFD - 0x80] = 0x200E;
    hebrew.HighCharacters[0xFE - 0x80] = 0x200F;
    hebrew.HighCharacters[0xDF - 0x80] = 0;
    // A set of several bytes a character other than UTF-8 (EUC-JP, say).
    const TTextCharset severalBytes{.Utf8 = false};
    const struct {
        const TTextCharset& Charset;
        std::string Path;
        std::string Printed;
    } cases[] = {
        {latin1, "plain name.avi", "plain name.avi"},
        {latin1, "latin-1 caf\xe9 \xab\xbb\xff.avi", "latin-1 caf\xe9 \xab\xbb\xff.avi"},
        {latin1, "a\\b\n\x1b[2J\x7f", "a\\\\b\\x0A\\x1B[2J\\x7F"},
        // UTF-8's "ě" is "Ä" and CSI in Latin-1, which would steer the terminal.
        {latin1,
         "\xc4\x9b"
         "2J",
         "\xc4\\x9B2J"},
        {latin1, "c1 \x80 \x9f no-break\xa0space", "c1 \\x80 \\x9F no-break\xa0space"},
        {hebrew,
         "evil\xfe"
         "avi\xfd\xdf\xe0",
         "evil\\u{200F}avi\\u{200E}\\xDF\xe0"},
        {severalBytes, "\xa4\xa2\xa4\xa4.avi", "\\xA4\\xA2\\xA4\\xA4.avi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintableText(c.Path, c.Charset), c.Printed) << c.Printed;
    }
}

} // namespace
} // namespace fourmend
