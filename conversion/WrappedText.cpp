// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WrappedText.h"

#include <algorithm>
#include <sstream>

namespace fourmend {

// Lays out help text by filling each line with words until the next would not fit, measuring in
// characters so that multibyte letters do not shift the columns. The table and the paragraph both
// take their lines from WrappedLines.
std::size_t ShownCharacters(std::string_view text, const TTextCharset& charset) {
    if (!charset.Utf8) {
        return text.size();
    }
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes are 10xxxxxx, so "é" (C3 A9) counts once, for its C3.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::vector<std::string> WrappedLines(const std::string& text, std::size_t width,
                                      const TTextCharset& charset) {
    // One empty line to start with, so that lines.back() is valid and an empty meaning still gets
    // its names printed by HelpTable.
    std::vector<std::string> lines(1);
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const bool mark =
            word.size() == 1 && std::string_view(":;?!").find(word[0]) != std::string_view::npos;
        // The 1 is the joining space: at width 10, a line of 6 takes a word of 3 but not one of 4.
        if (!mark && !lines.back().empty() &&
            ShownCharacters(lines.back(), charset) + 1 + ShownCharacters(word, charset) > width) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) {
            lines.back() += ' ';
        }
        lines.back() += word;
    }
    return lines;
}

std::string HelpTable(const std::vector<THelpOption>& entries, const TTextCharset& charset) {
    std::size_t namesWidth = 0;
    for (const auto& entry : entries) {
        namesWidth = std::max(namesWidth, ShownCharacters(entry.Names, charset));
    }
    // Names of at most 10 characters give column 14, leaving 65 for the meanings.
    const std::size_t column = 2 + namesWidth + 2;
    std::string table;
    for (const auto& entry : entries) {
        std::string line = "  " + entry.Names;
        for (const auto& part : WrappedLines(entry.Meaning, HelpWidth - column, charset)) {
            // Only the first pass holds the names; later ones pad an emptied line to the full
            // column.
            line.append(column - ShownCharacters(line, charset), ' ');
            table += line + part + '\n';
            line.clear();
        }
    }
    return table;
}

std::string HelpParagraph(const std::string& text, const TTextCharset& charset) {
    std::string paragraph;
    for (const auto& line : WrappedLines(text, HelpWidth, charset)) {
        paragraph += line + '\n';
    }
    return paragraph;
}

} // namespace fourmend
