// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OpenDialog.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace std::string_literals;

// Hands ChosenFiles the null-separated buffers an Open dialog leaves and compares the UTF-8 paths
// it returns, order included. A buffer with one string holds a full path; with several, the first
// is the folder and the others are names to join to it.
TEST(OpenDialogTest, TheDialogsResultBecomesFullUtf8PathsInItsOrder) {
    const struct {
        // The s suffix keeps the embedded nulls; a plain literal would end at the first one.
        std::wstring Result;
        std::vector<std::string> Paths;
    } cases[] = {
        {L"C:\\rec\\a.avi\0\0"s, {"C:\\rec\\a.avi"}},
        {L"C:\\rec\0b.avi\0a.avi\0\0"s, {"C:\\rec\\b.avi", "C:\\rec\\a.avi"}},
        {L"C:\\\0a.avi\0b.avi\0\0"s, {"C:\\a.avi", "C:\\b.avi"}},
        {L"\\\\server\\share\0\u03b1\u03b2.avi\0c.avi\0\0"s,
         {"\\\\server\\share\\\xce\xb1\xce\xb2.avi", "\\\\server\\share\\c.avi"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChosenFiles(c.Result.c_str()), c.Paths);
    }
}

} // namespace
} // namespace fourmend
