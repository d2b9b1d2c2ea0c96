// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

#include <string>
#include <string_view>
#include <vector>

namespace fourmend {

// How wide the lines of a help text are, in characters: the command line's and the window's.
inline constexpr std::size_t HelpWidth = 79;

// The characters of `text` in `charset`, which a terminal shows one a column: in UTF-8 the bytes
// that start one, in other sets every byte.
std::size_t ShownCharacters(std::string_view text, const TTextCharset& charset);

// `text` cut into lines of at most `width` characters at spaces, or longer where a word is; the
// text's own line ends count as spaces. A mark that French puts after a space (":", ";", "?",
// "!") stays on its word's line.
std::vector<std::string> WrappedLines(const std::string& text, std::size_t width,
                                      const TTextCharset& charset);

// One entry of a help's table of options or exit codes: how the option is written, and what it
// does.
struct THelpOption {
    std::string Names;
    std::string Meaning;
};

// The entries as a table: names indented by two, meanings in one column two spaces right of the
// longest names, wrapped to HelpWidth, continued lines starting in that column too; each line
// ends in "\n".
std::string HelpTable(const std::vector<THelpOption>& entries, const TTextCharset& charset);

// `text` as a paragraph of the help: its lines wrapped to HelpWidth, each ending in "\n".
std::string HelpParagraph(const std::string& text, const TTextCharset& charset);

} // namespace fourmend
