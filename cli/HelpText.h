// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"
#include "WrappedText.h"

#include <string>
#include <vector>

namespace fourmend {

// The parts of the help text. Another system's help can differ in any of them (its own words for
// files, say) and still be laid out alike.
struct THelpParts {
    std::vector<std::string> Usage;
    std::string Purpose;
    std::vector<THelpOption> Options;
    std::vector<THelpOption> ExitCodes;
    // Closing paragraphs, each wrapped on its own; lines that begin with two spaces (examples)
    // are printed as they are.
    std::vector<std::string> Notes;
};

// The help of fourmend-cli, in its parts, in the words of the system it was built for.
// In the language of `texts`.
THelpParts CommandHelp(const TTextCatalogue& texts = TEnglishTexts());

// The help as printed by --help: usage lines, purpose, then the options and the exit codes as
// tables whose meanings are wrapped to 79 columns, one column under the other, in the layout
// help2man turns into a manual page.
std::string HelpText(const THelpParts& parts, const TTextCatalogue& texts = TEnglishTexts());

// What --version prints: the program and its version, then its copyright and licence.
std::string VersionText(const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
