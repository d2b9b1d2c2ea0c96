// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "UserLanguageCatalogue.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// A language's catalogue is looked for from the most particular name to the language alone, so
// that Austrian German gets German and Brazilian Portuguese its own before Portugal's.
TEST(UserLanguageCatalogue, LooksForTheLanguageFromItsFullNameDown) {
    const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
        {L"de", {L"MO_DE"}},
        {L"de-AT", {L"MO_DE_AT", L"MO_DE"}},
        {L"pt-br", {L"MO_PT_BR", L"MO_PT"}},
        {L"zh-Hans-CN", {L"MO_ZH_HANS_CN", L"MO_ZH_HANS", L"MO_ZH"}},
        {L"", {}},
    };
    for (const auto& [language, names] : cases) {
        EXPECT_EQ(CatalogueResourceNames(language), names);
    }
}

} // namespace
} // namespace fourmend
