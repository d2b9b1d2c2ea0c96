// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PluralRule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fourmend {
namespace {

struct TRuleCase {
    const char* Expression;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> FormOfN;
};

// The rules of the languages gettext's own manual lists, which between them use every operator.
TEST(PluralRule, GivesTheFormsOfEachLanguagesRule) {
    const std::vector<TRuleCase> cases = {
        {"n != 1", {{0, 1}, {1, 0}, {2, 1}, {101, 1}}},
        {"(n > 1)", {{0, 0}, {1, 0}, {2, 1}}},
        {"0", {{0, 0}, {1, 0}, {7, 0}}},
        // Polish: 1, 2-4 except 12-14, the rest.
        {"(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {14, 2}, {22, 1}, {25, 2}, {0, 2}}},
        // Russian.
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2",
         {{1, 0}, {11, 2}, {21, 0}, {3, 1}, {13, 2}, {111, 2}, {1000001, 0}}},
        // Arabic: six forms.
        {"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}}},
        // Slovenian, with the arithmetic operators.
        {"n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3",
         {{1, 0}, {102, 1}, {4, 2}, {5, 3}}},
        {"!(n - 1)", {{1, 1}, {2, 0}}},
        {"n * 2 + 1 - n / 2", {{4, 7}, {5, 9}}},
        // A division by zero gives 0 rather than a crash.
        {"n / 0 + n % 0", {{5, 0}}},
        // A very large count: no overflow in the comparisons.
        {"n != 1", {{18446744073709551615u, 1}}},
    };
    for (const auto& entry : cases) {
        const auto rule = TPluralRule::Parse(entry.Expression);
        ASSERT_TRUE(rule.has_value()) << entry.Expression;
        for (const auto& [n, form] : entry.FormOfN) {
            EXPECT_EQ(rule->FormOf(n), form) << entry.Expression << " for n = " << n;
        }
    }
}

TEST(PluralRule, RefusesWhatIsNotAnExpression) {
    for (const char* expression : {"", "n !=", "(n > 1", "n > 1)", "n ? 1", "n ? 1 :", "x", "n = 1",
                                   "n & 1", "n | 1", "n 1", "-n"}) {
        EXPECT_FALSE(TPluralRule::Parse(expression).has_value()) << expression;
    }
    // Nesting deep enough to exhaust the stack is refused, not followed.
    EXPECT_FALSE(TPluralRule::Parse(std::string(100000, '(') + "n" + std::string(100000, ')')));
    EXPECT_FALSE(TPluralRule::Parse(std::string(100000, '!') + "n"));
}

TEST(PluralRule, ReadsTheHeadersPluralFormsLine) {
    const auto forms = PluralFormsOfHeader("Language: pl\nPlural-Forms: nplurals=3; plural=(n==1 "
                                           "? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                                           "n%100>=20) ? 1 : 2);\nX-Other: 1\n");
    ASSERT_TRUE(forms.has_value());
    EXPECT_EQ(forms->Count, 3u);
    EXPECT_EQ(forms->Rule.FormOf(3), 1u);
    EXPECT_EQ(forms->Rule.FormOf(5), 2u);

    for (const char* header :
         {"Language: de\n", "Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n",
          "Plural-Forms: nplurals=0; plural=0;\n", "Plural-Forms: plural=n != 1;\n",
          "Plural-Forms: nplurals=2;\n"}) {
        EXPECT_FALSE(PluralFormsOfHeader(header).has_value()) << header;
    }
}

} // namespace
} // namespace fourmend
