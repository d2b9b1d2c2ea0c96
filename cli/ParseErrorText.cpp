// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ParseErrorText.h"

#include <optional>
#include <string_view>
#include <vector>

namespace fourmend {

namespace {

// The option parser's sentences as it writes them, "%s" where it puts a name or an argument.
// Translators: these are the option parser's messages on a wrong command line; "%s" is an
// option's name or an argument as the user gave it.
constexpr const char* ParserSentences[] = {
    N_("The following argument was not expected: %s"),
    N_("The following arguments were not expected: %s"),
    N_("%s requires %s"),
    N_("%s excludes %s"),
    N_("%s is required"),
    N_("%s: %s not in {%s}"),
    N_("%s: too many inputs for a flag"),
    N_("%s not found"),
    N_("Could not convert: %s = %s"),
    N_("%s: Value %s not in range %s to %s"),
};

// The parts of `text` that stand where `pattern` has "%s", when the rest is the same; the
// literal parts are found from the left, each at its first place after the part before.
std::optional<std::vector<std::string_view>> Match(std::string_view text,
                                                   std::string_view pattern) {
    std::vector<std::string_view> values;
    std::size_t at = 0;
    bool valueOpen = false;
    while (!pattern.empty()) {
        const std::size_t placeholder = pattern.find("%s");
        const std::string_view literal = pattern.substr(0, placeholder);
        std::size_t found = valueOpen ? text.find(literal, at + 1) : at;
        if (literal.empty()) {
            found = at;
        } else if (!valueOpen && text.substr(at, literal.size()) != literal) {
            return std::nullopt;
        }
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        if (valueOpen) {
            values.push_back(text.substr(at, found - at));
        }
        at = found + literal.size();
        if (placeholder == std::string_view::npos) {
            return at == text.size() ? std::optional(values) : std::nullopt;
        }
        pattern.remove_prefix(placeholder + 2);
        valueOpen = true;
    }
    // The pattern ends with a value: the rest of the text, which may not be empty.
    if (at >= text.size()) {
        return std::nullopt;
    }
    values.push_back(text.substr(at));
    return values;
}

// What the parser says of an option given without its value: the option, then the parser's name
// for the value's type, such as "TEXT" or "TEXT:{captured,new-compressed}". The type's name is the
// parser's and is not shown; the values the option takes, when it names them, are.
constexpr const char* MissingValue = "%s: 1 required %s missing";

// The program's own words for an option given without its value.
std::string MissingValueText(std::string_view option, std::string_view type,
                             const TTextCatalogue& texts) {
    const std::size_t open = type.find('{');
    const std::size_t close = type.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        // Translators: an option given without its value, "--files-from requires a value".
        return FormatText(texts.Text("%s requires a value"), {option});
    }
    std::vector<std::string> choices;
    std::string_view rest = type.substr(open + 1, close - open - 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        choices.emplace_back(rest.substr(0, comma));
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    // Translators: an option given without its value, then the values it takes ("--mode requires
    // a value: captured or new-compressed"); the values are the option's and stay as they are.
    return FormatText(texts.Text("%s requires a value: %s"),
                      {option, ListedItems(choices, N_("or"), texts)});
}

} // namespace

std::string ParseErrorText(const std::string& message, const TTextCatalogue& texts) {
    if (const auto values = Match(message, MissingValue); values && values->size() == 2) {
        return MissingValueText((*values)[0], (*values)[1], texts);
    }
    for (const char* sentence : ParserSentences) {
        const auto values = Match(message, sentence);
        if (!values) {
            continue;
        }
        const std::string translated = texts.Text(sentence);
        switch (values->size()) {
        case 1:
            return FormatText(translated, {(*values)[0]});
        case 2:
            return FormatText(translated, {(*values)[0], (*values)[1]});
        case 3:
            return FormatText(translated, {(*values)[0], (*values)[1], (*values)[2]});
        default:
            return FormatText(translated, {(*values)[0], (*values)[1], (*values)[2], (*values)[3]});
        }
    }
    return message;
}

} // namespace fourmend
