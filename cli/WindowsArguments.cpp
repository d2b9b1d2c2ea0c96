// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsArguments.h"

#include "WideText.h"

namespace fourmend {

std::vector<std::string>
WindowsArguments(const std::vector<std::wstring>& arguments, const TWildcardExpansion& expand,
                 const std::function<bool(std::string_view)>& takesNextArgument) {
    std::vector<std::string> result;
    bool onlyFiles = false;
    bool optionValue = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool file = i > 0 && !optionValue && (onlyFiles || !argument.starts_with(L'-'));
        optionValue = !onlyFiles && !file && takesNextArgument(Utf8FromWide(argument));
        if (!onlyFiles && argument == L"--") {
            onlyFiles = true;
        } else if (!onlyFiles && argument == L"/?") {
            result.push_back("--help");
            continue;
        }
        if (file && argument.find_first_of(L"*?") != std::wstring::npos) {
            const std::vector<std::wstring> matches = expand(argument);
            if (!matches.empty()) {
                for (const auto& match : matches) {
                    result.push_back(Utf8FromWide(match));
                }
                continue;
            }
        }
        result.push_back(Utf8FromWide(argument));
    }
    return result;
}

} // namespace fourmend
