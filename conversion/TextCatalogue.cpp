// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TextCatalogue.h"

#include <vector>

namespace fourmend {

namespace {

// The number of a placeholder "%N$s" at the start of `rest` (after the '%') and its length, or
// none.
bool PositionalPlaceholder(std::string_view rest, std::size_t& number, std::size_t& length) {
    std::size_t i = 0;
    number = 0;
    while (i < rest.size() && i < 3 && rest[i] >= '0' && rest[i] <= '9') {
        number = number * 10 + static_cast<std::size_t>(rest[i] - '0');
        ++i;
    }
    if (i == 0 || number == 0 || rest.substr(i, 2) != "$s") {
        return false;
    }
    length = i + 2;
    return true;
}

} // namespace

std::string ListSeparator(const TTextCatalogue& texts) {
    // Translators: between the items of a list whose items have commas of their own, such as
    // files and what differs in each ("a.avi in frame size; b.avi in frame rate"); French puts a
    // no-break space before the semicolon.
    return texts.Text("; ");
}

std::string NamedText(std::string_view name, std::string_view text, const TTextCatalogue& texts) {
    std::string named(name);
    // Translators: between a file's or a folder's name and what is said of it, as in "b.avi: div3
    // -> DIV3" or "b.avi: 640x480, 25 fps, ..."; French puts a no-break space before the colon.
    named += texts.Text(": ");
    named += text;
    return named;
}

std::string ListedItems(const std::vector<std::string>& items, const char* conjunction,
                        const TTextCatalogue& texts) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i + 1 == items.size()) {
            text.append(" ").append(texts.Text(conjunction)).append(" ");
        } else if (i > 0) {
            // Translators: between the items of a list but the last two, as in "frame size,
            // frame rate and audio format".
            text += texts.Text(", ");
        }
        text += items[i];
    }
    return text;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> args(values);
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        const std::string_view rest = pattern.substr(i + 1);
        std::size_t number = 0;
        std::size_t length = 0;
        if (rest.front() == '%') {
            text += '%';
            ++i;
        } else if (rest.front() == 's' && next < args.size()) {
            text += args[next++];
            ++i;
        } else if (PositionalPlaceholder(rest, number, length) && number <= args.size()) {
            text += args[number - 1];
            i += length;
        } else {
            text += '%';
        }
    }
    return text;
}

std::string CountedText(const TTextCatalogue& texts, const TPluralText& text, std::uint64_t count) {
    return FormatText(texts.Plural(text.English, text.EnglishPlural, count),
                      {std::to_string(count)});
}

} // namespace fourmend
