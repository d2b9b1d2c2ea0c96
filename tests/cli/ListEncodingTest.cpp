// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListEncoding.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// A string of the bytes given, NUL bytes and all.
template <std::size_t N> std::string Bytes(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

// What UTF-16 without a byte-order mark looks like, and what only looks a little like it. Lists
// of 8-bit names hold no NUL byte, so they are never taken for UTF-16; what must not be taken for
// it either is a list of NUL-ended names given without -0.
TEST(ListEncoding, UTF16WithoutAMarkIsTakenOnlyWhereItPlainlyIs) {
    const std::vector<std::pair<std::string, bool>> cases = {
        // cmd /u: dir /b /s
        {Bytes("C\0:\0\\\0a\0.\0a\0v\0i\0\r\0\n\0b\0"), true},
        // Cyrillic and CJK characters, one of them with a NUL byte (U+4E00), beside ASCII ones.
        {Bytes("C\0:\0\\\0\x12\x04\x38\x04\\\0\x00\x4e.\0a\0v\0i\0\n\0"), true},
        // The line end that says so is in the first line: later lines do not count.
        {Bytes("a\0\n\0\0\0\n\0"), true},
        // A first line of no ASCII at all, or of nothing.
        {Bytes("\xe5\x65\x2c\x67\r\0\n\0a\0\n\0"), false},
        {Bytes("\r\0\n\0a\0\n\0"), false},
        {Bytes(" \0\n\0"), false},
        // No line end (a list of NUL-ended one-letter names), or none at a unit's start.
        {Bytes("a\0b\0c\0"), false},
        {Bytes("a\n\0b\0\n\0"), false},
        {Bytes("./a.avi\0./b.avi\0"), false},
        // A U+0000 before the line end.
        {Bytes("a\0\0\0\n\0"), false},
        {"a.avi\nb.avi\n", false},
        {"", false},
    };
    for (const auto& [start, utf16] : cases) {
        SCOPED_TRACE(::testing::PrintToString(start));
        EXPECT_EQ(IsPlainlyUtf16LittleEndian(start), utf16);
    }
}

TEST(ListEncoding, AnEncodingIsNamedByACodePageOrOneOfItsNames) {
    const TCodePages codePages{.Console = 850, .Oem = 437, .Ansi = 1252, .IsKnown = [](unsigned n) {
                                   return n == 437 || n == 850 || n == 1252;
                               }};
    struct TCase {
        std::string Name;
        TListText::EKind Kind;
        unsigned CodePage;
    };
    const std::vector<TCase> named = {
        {"850", TListText::ltCodePage, 850},
        {"CP1252", TListText::ltCodePage, 1252},
        {"cp00437", TListText::ltCodePage, 437},
        {"OEM", TListText::ltCodePage, 437},
        {"ansi", TListText::ltCodePage, 1252},
        {"UTF-8", TListText::ltUtf8, 0},
        {"utf8", TListText::ltUtf8, 0},
        {"65001", TListText::ltUtf8, 0},
        {"cp65001", TListText::ltUtf8, 0},
        {"utf-16LE", TListText::ltUtf16LittleEndian, 0},
        {"1200", TListText::ltUtf16LittleEndian, 0},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.Name);
        const auto choice = ListEncodingNamed(c.Name, codePages);
        ASSERT_TRUE(choice.Text) << choice.Fault;
        EXPECT_EQ(choice.Text->Kind, c.Kind);
        EXPECT_EQ(choice.Text->CodePage, c.CodePage);
    }

    const std::string unknown = "': give a code page's number (850), cp and its number (cp1252), "
                                "oem, ansi, utf-8 or utf-16le";
    const std::vector<std::pair<std::string, std::string>> wrong = {
        {"latin1", "unknown list encoding 'latin1" + unknown},
        {"", "unknown list encoding '" + unknown},
        {"cp", "unknown list encoding 'cp" + unknown},
        {"cp-850", "unknown list encoding 'cp-850" + unknown},
        {" 850", "unknown list encoding ' 850" + unknown},
        {"65536", "unknown list encoding '65536" + unknown},
        {"utf-16", "unknown list encoding 'utf-16" + unknown},
        {"932", "code page 932 is not one this system can read a list in"},
        {"0", "code page 0 is not one this system can read a list in"},
    };
    for (const auto& [name, fault] : wrong) {
        SCOPED_TRACE(name);
        const auto choice = ListEncodingNamed(name, codePages);
        EXPECT_FALSE(choice.Text);
        EXPECT_EQ(choice.Fault, fault);
    }
}

} // namespace
} // namespace fourmend
