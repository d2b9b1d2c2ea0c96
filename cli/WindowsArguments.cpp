// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsArguments.h"

#include "WideText.h"

#include <optional>

namespace fourmend {

namespace {

// A switch as cmd users write one: "/?", or "/", a name of letters, digits and inner hyphens, as
// option names are, and maybe ":" or "=" and a value ("/m:new-compressed").
struct TSwitch {
    std::string Name; // in lower case
    std::optional<std::wstring> Value;
};

std::optional<TSwitch> ParsedSwitch(std::wstring_view argument) {
    if (argument == L"/?") {
        return TSwitch{"?", std::nullopt};
    }
    if (argument.size() < 2 || argument.front() != L'/' || argument[1] == L'-') {
        return std::nullopt;
    }
    TSwitch parsed;
    for (std::size_t i = 1; i < argument.size(); ++i) {
        const wchar_t c = argument[i];
        // Only the first separator splits, so "/m:a=b" has the value "a=b", and "/m:" has an empty
        // value rather than none. Right after the slash a separator ends no name and fails the
        // check below.
        if ((c == L':' || c == L'=') && i > 1) {
            parsed.Value = argument.substr(i + 1);
            break;
        }
        const bool letterOrDigit =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit && c != L'-') {
            return std::nullopt; // a path such as "/a.avi" or "/videos/a.avi"
        }
        // Only ASCII gets this far, so the narrowing cast loses nothing.
        parsed.Name += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    }
    return parsed;
}

// The option a switch stands for ("/M" is "-m", "/List" is "--list", "/?" is "--help"), if the
// parser has it.
std::optional<std::string> OptionOfSwitch(const TSwitch& parsed,
                                          const TWindowsArgumentRules& rules) {
    if (parsed.Name == "?") {
        return "--help";
    }
    std::string option = (parsed.Name.size() == 1 ? "-" : "--") + parsed.Name;
    if (rules.IsOption(option)) {
        return option;
    }
    return std::nullopt;
}

} // namespace

// One pass, in which the first rule that fits an argument decides it: program name or option
// value, "--", hyphen option, switch, wildcard pattern, plain name. The order matters: a value
// such as "/x" after an option that takes one must be passed on before the switch test sees it.
TWindowsArguments WindowsArguments(const std::vector<std::wstring>& arguments,
                                   const TWindowsArgumentRules& rules,
                                   const TTextCatalogue& texts) {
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
            // Asked of the UTF-8 form just added, which is what the rule takes; the answer holds
            // for the next argument alone.
            optionValue = rules.TakesNextArgument(converted.back());
            continue;
        }
        if (const auto parsed = onlyFiles ? std::nullopt : ParsedSwitch(argument)) {
            const auto option = OptionOfSwitch(*parsed, rules);
            // A value after ":" only for an option that takes one.
            if (option && (!parsed->Value || rules.TakesNextArgument(*option))) {
                // "/m:captured" becomes "-m" and "captured". optionValue then stays false, because
                // the value is already here and the next argument must be read afresh.
                converted.push_back(*option);
                if (parsed->Value) {
                    converted.push_back(Utf8FromWide(*parsed->Value));
                } else {
                    optionValue = rules.TakesNextArgument(*option);
                }
                continue;
            }
            // Reached by a name the parser lacks and by a value given to an option that takes
            // none. If the name exists, the argument goes on below as a file.
            if (!rules.Exists(argument)) {
                result.UsageError =
                    FormatText(texts.Text("%s is no option and names no file; a file whose name "
                                          "begins with / goes after --"),
                               {Utf8FromWide(argument)});
                // Arguments holds only what was converted before this point, so a caller must look
                // at UsageError first.
                return result;
            }
        }
        // Where -m takes a value, "/m:*" was dealt with above and keeps its star. Arguments after
        // "--" do come here, and their patterns are expanded too.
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
