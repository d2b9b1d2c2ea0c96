// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsArguments.h"

#include "WideText.h"

#include <optional>

namespace fourmend {

namespace {

// Whether the argument has a switch's form: "/?", or "/" and a word of letters, digits and
// inner hyphens, as option names are. A path such as "/a.avi" or "/videos/a.avi" has not.
bool IsSwitchForm(std::wstring_view argument) {
    if (argument == L"/?") {
        return true;
    }
    if (argument.size() < 2 || argument.front() != L'/' || argument[1] == L'-') {
        return false;
    }
    for (const wchar_t c : argument.substr(1)) {
        const bool letterOrDigit =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit && c != L'-') {
            return false;
        }
    }
    return true;
}

// The option a switch stands for ("/M" is "-m", "/List" is "--list"), if the parser has it.
std::optional<std::string> OptionOfSwitch(std::wstring_view argument,
                                          const TWindowsArgumentRules& rules) {
    if (argument == L"/?") {
        return "--help";
    }
    std::string name;
    for (const wchar_t c : argument.substr(1)) {
        name += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    }
    name.insert(0, name.size() == 1 ? "-" : "--");
    if (rules.IsOption(name)) {
        return name;
    }
    return std::nullopt;
}

} // namespace

TWindowsArguments WindowsArguments(const std::vector<std::wstring>& arguments,
                                   const TWindowsArgumentRules& rules) {
    TWindowsArguments result;
    std::vector<std::string>& converted = result.Arguments;
    bool onlyFiles = false;
    bool optionValue = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (i == 0 || optionValue) {
            converted.push_back(Utf8FromWide(argument));
            optionValue = false;
            continue;
        }
        if (!onlyFiles && argument == L"--") {
            onlyFiles = true;
            converted.push_back("--");
            continue;
        }
        if (!onlyFiles && argument.starts_with(L'-')) {
            converted.push_back(Utf8FromWide(argument));
            optionValue = rules.TakesNextArgument(converted.back());
            continue;
        }
        if (!onlyFiles && IsSwitchForm(argument)) {
            if (auto option = OptionOfSwitch(argument, rules)) {
                converted.push_back(std::move(*option));
                optionValue = rules.TakesNextArgument(converted.back());
                continue;
            }
            if (!rules.Exists(argument)) {
                result.UsageError = "Unknown option " + Utf8FromWide(argument) +
                                    "; a file whose name begins with / goes after --";
                return result;
            }
        }
        if (argument.find_first_of(L"*?") != std::wstring::npos) {
            const std::vector<std::wstring> matches = rules.Expand(argument);
            if (!matches.empty()) {
                for (const auto& match : matches) {
                    converted.push_back(Utf8FromWide(match));
                }
                continue;
            }
        }
        converted.push_back(Utf8FromWide(argument));
    }
    return result;
}

} // namespace fourmend
