// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend {

// What reading the arguments the Windows way asks of the option parser and of the system.
struct TWindowsArgumentRules {
    // The names a wildcard pattern stands for, or none.
    std::function<std::vector<std::wstring>(const std::wstring&)> Expand;
    // Whether the option parser has an option of this name ("-m", "--list").
    std::function<bool(std::string_view)> IsOption;
    // Whether an option argument takes the argument after it as its value, as the parser says.
    std::function<bool(std::string_view)> TakesNextArgument;
    // Whether a file or folder has this name.
    std::function<bool(const std::wstring&)> Exists;
};

// The arguments in UTF-8 for the option parser, or why the command line is wrong.
struct TWindowsArguments {
    std::vector<std::string> Arguments;
    std::string UsageError; // empty when the arguments are right
};

// The program's arguments, from UTF-16 to UTF-8, read as Windows programs read theirs. A switch,
// "/" and an option's short or long name in any letter case ("/m", "/LIST"), stands for that
// option ("-m", "--list"), and "/?" for "--help"; an option's value may follow a colon or an
// equals sign ("/m:captured"). Any other "/word" is a usage error unless a file or folder has
// that name: to a cmd user it is a switch, and taken for a file it would leave the option it
// meant unset. A file argument with * or ? in it stands for the names it matches (one that
// matches nothing stays as it is, to be reported as not found). Option values and every argument
// after "--" are taken as they are, so a file whose name begins with "/" is reached after "--";
// the names in a file list never pass through here.
// The usage error is in the language of `texts`.
TWindowsArguments WindowsArguments(const std::vector<std::wstring>& arguments,
                                   const TWindowsArgumentRules& rules,
                                   const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
