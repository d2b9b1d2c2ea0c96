// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <string>
#include <vector>

namespace fourmend {

// What the window program's command line, `fourmend [--] [FILE|FOLDER]...`, asks for.
struct TWindowArguments {
    enum TRequest {
        wrOpen,    // open the window, with Files as the selection when there are any
        wrHelp,    // print the help and end
        wrVersion, // print the version and end
        wrWrong,   // Wrong is an option the program does not know
    };
    TRequest Request = wrOpen;
    // The files and folders to select, as the platform's bytes, in the order given.
    std::vector<std::string> Files;
    std::string Wrong;
};

// Reads the arguments after the program's name. --help and --version win over anything else
// before "--", so that they are answered even beside the toolkit's own options.
TWindowArguments ReadWindowArguments(int argc, const char* const* argv);

// What `fourmend --help` and `fourmend --version` print, in the language of `texts` but for the
// version's first line. The help's paragraphs are wrapped as the command line's are; a toolkit
// that takes options of its own gives a paragraph on them, `toolkitOptions`, which ends the help.
std::string WindowHelpText(const TTextCatalogue& texts, const std::string& toolkitOptions = {});
std::string WindowVersionText(const TTextCatalogue& texts);

} // namespace fourmend
