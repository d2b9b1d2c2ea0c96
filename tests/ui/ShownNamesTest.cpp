// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShownNames.h"

#include "WrappedText.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

TEST(ShownNames, TheSharedFolderEndsAtASeparatorAllPathsHave) {
    struct TCase {
        const char* What;
        std::vector<std::string> Paths;
        std::string Shared;
    };
    const std::vector<TCase> cases = {
        {"no path", {}, ""},
        {"one path: its folder", {"/rec/a.avi"}, "/rec/"},
        {"one folder", {"/rec/a.avi", "/rec/b.avi"}, "/rec/"},
        {"a tree", {"/rec/s1/r001.avi", "/rec/s2/w1/r001.avi", "/rec/r002.avi"}, "/rec/"},
        {"folders whose names begin alike", {"/rec/ab/r.avi", "/rec/ac/r.avi"}, "/rec/"},
        {"a name that begins as a folder", {"/rec/ab/r.avi", "/rec/ab.avi"}, "/rec/"},
        {"only the root", {"/a/r.avi", "/b/r.avi"}, "/"},
        {"bare names", {"a.avi", "b/c.avi"}, ""},
#ifdef _WIN32
        {"either slash on Windows", {"C:\\rec\\s1\\r.avi", "C:\\rec/s2\\r.avi"}, "C:\\rec\\"},
        {"two drives", {"C:\\rec\\r.avi", "D:\\rec\\r.avi"}, ""},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::size_t length = SharedFolderLength(c.Paths);
        ASSERT_FALSE(c.Paths.empty() && length != 0);
        EXPECT_EQ(c.Paths.empty() ? "" : c.Paths.front().substr(0, length), c.Shared);
    }
}

// A long name keeps its start and, at twice its length, its end, where the file's name is; a cut
// never splits a character.
TEST(ShownNames, ALongNameLosesItsMiddle) {
    const std::string folder(200, 'f');
    const std::string longPath = "/" + folder + "/season 2/recording r001.avi";
    const std::string shortened = ShortenedName(longPath, Utf8Charset);
    EXPECT_EQ(shortened, "/ffffffffffffff...ff/season 2/recording r001.avi");
    EXPECT_EQ(shortened.size(), LongestDetailsName);

    struct TCase {
        std::string Name;
        std::size_t Longest;
        std::string Shown;
    };
    const std::vector<TCase> cases = {
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "ab...ghijk"},
        // Each "é" is two bytes and one character: the cut falls between characters.
        {"ééééééééééé", 10, "éé...ééééé"},
        {"aé€😀bcdefghijklmn", 10, "aé...jklmn"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShortenedName(c.Name, Utf8Charset, c.Longest), c.Shown);
    }
    // In a set of one byte a character every byte counts as one.
    EXPECT_EQ(ShortenedName("\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9",
                            TTextCharset{.Utf8 = false}, 10),
              "\xe9\xe9...\xe9\xe9\xe9\xe9\xe9");
}

} // namespace
} // namespace fourmend
