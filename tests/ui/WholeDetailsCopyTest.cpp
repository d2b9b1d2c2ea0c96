// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WholeDetailsCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fourmend {
namespace {

// A part of the shown line chosen from one text to another, each found in it: a choice starts
// where `from` starts and ends where `to` ends.
struct TChoiceCase {
    const char* What;
    std::u16string From;
    std::u16string To;
    std::u16string Copied;
};

TEST(WholeDetailsCopy, ACopyHoldsTheNameWholeWhereverTheChoiceBeginsAndEnds) {
    const std::u16string whole = u"/rec/summer 2024/season 2/recording r001.avi: div3 -> DIV3";
    const std::u16string shown = u"/rec/su...season 2/recording r001.avi: div3 -> DIV3";
    const std::vector<TChoiceCase> cases = {
        {"the whole line", u"/rec", u"DIV3", whole},
        {"from the start to within the outcome", u"/rec", u"div3",
         u"/rec/summer 2024/season 2/"
         u"recording r001.avi: div3"},
        {"from within the dots", u".s", u"r001.avi", u"mmer 2024/season 2/recording r001.avi"},
        {"to within the dots", u"/rec", u"su.", u"/rec/summer 2024/"},
        {"the dots alone", u"...", u"...", u"mmer 2024/"},
        {"the outcome alone, unchanged", u"div3", u"DIV3", u"div3 -> DIV3"},
        {"the kept start alone, unchanged", u"rec", u"su", u"rec/su"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::size_t from = shown.find(c.From);
        const std::size_t to = shown.rfind(c.To) + c.To.size();
        ASSERT_NE(from, std::u16string::npos);
        EXPECT_EQ(WholePartOf(shown, whole, from, to), c.Copied);
    }
    // An empty choice, such as the start of the line after a choice's last, copies nothing.
    EXPECT_EQ(WholePartOf(shown, whole, 0, 0), u"");
    EXPECT_EQ(WholePartOf(shown, whole, 8, 8), u"");
}

// A line shown whole is copied as chosen; one with two names shortened takes in both cuts where
// the choice begins or ends between them, and a choice past the line's end stops at it.
TEST(WholeDetailsCopy, LinesWholeOrWithTwoNamesShortened) {
    const std::u16string line = u"a.avi: div3 -> DIV3";
    EXPECT_EQ(WholePartOf(line, line, 2, 9), u"avi: di");
    EXPECT_EQ(WholePartOf(line, line, 0, 1000), line);

    const std::u16string whole = u"long-name-one.avi: same file as long-name-two.avi, skipped";
    const std::u16string shown = u"lo...one.avi: same file as lo...two.avi, skipped";
    EXPECT_EQ(WholePartOf(shown, whole, 0, shown.size()), whole);
    EXPECT_EQ(WholePartOf(shown, whole, shown.find(u"same"), shown.size()),
              u"ng-name-one.avi: same file as long-name-two.avi, skipped");
}

} // namespace
} // namespace fourmend
