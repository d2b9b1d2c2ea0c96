// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The catalogues the build compiled, for the tests that check every language the way the
// programs read it.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend::testing {

// The languages of a comma-separated list, as the build names them ("de,fr").
inline std::vector<std::string> BuiltLanguages(std::string_view list) {
    std::vector<std::string> languages;
    std::istringstream words{std::string(list)};
    for (std::string language; std::getline(words, language, ',');) {
        languages.push_back(language);
    }
    return languages;
}

// The bytes of the compiled catalogue of `language` below `localeFolder`; none when it is missing.
inline std::string BuiltCatalogue(const std::string& localeFolder, const std::string& language) {
    std::ifstream file(localeFolder + "/" + language + "/LC_MESSAGES/fourmend.mo",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace fourmend::testing
