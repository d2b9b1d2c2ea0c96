// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowArguments.h"

#include "ProgramInfo.h"
#include "WrappedText.h"

#include <string_view>

namespace fourmend {

// Sorts the command line into files to select and a request for help, the version or a wrong
// option, and builds the texts for the first two requests. The arguments are read once, from left
// to right, and a help or version option ends the reading at once. It therefore wins over a wrong
// option on either side of it, and the files after it are not collected.
TWindowArguments ReadWindowArguments(int argc, const char* const* argv) {
    TWindowArguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" and an empty argument are too short to be options and count as files. After
        // "--" everything does, even "-h" or a second "--".
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            arguments.Files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            arguments.Request = TWindowArguments::wrHelp;
            return arguments;
        } else if (argument == "--version") {
            arguments.Request = TWindowArguments::wrVersion;
            return arguments;
        } else if (arguments.Wrong.empty()) {
            // Only the first wrong option is kept; reading goes on, since a help option may still
            // follow.
            arguments.Wrong = argument;
        }
    }
    // Decided after the loop, so that "-x --help" asks for help, although Wrong then still holds
    // "-x".
    if (!arguments.Wrong.empty()) {
        arguments.Request = TWindowArguments::wrWrong;
    }
    return arguments;
}

std::string WindowHelpText(const TTextCatalogue& texts, const std::string& toolkitOptions) {
    // Each paragraph is wrapped as the command line's help is, whatever line ends its text has.
    const TTextCharset& charset = texts.Charset();
    // The option names below are literals rather than catalogue texts, because ReadWindowArguments
    // compares arguments with exactly these spellings in every language.
    std::string text = texts.Text("Usage: fourmend [OPTION]... [FILE|FOLDER]...") + "\n" +
                       HelpParagraph(texts.Text(ProgramDescription), charset) + "\n" +
                       HelpParagraph(texts.Text("Opens the window. Files and folders given on the "
                                                "command line become the selection,\n"
                                                "as if they had been dropped onto the window: a "
                                                "folder stands for the AVI files in it\n"
                                                "and in its subfolders (names that end in .avi, "
                                                "in any letter case; links are not\n"
                                                "followed), the dates of the files are noted and "
                                                "the run button is enabled."),
                                     charset) +
                       "\n" + texts.Text("Options:") + "\n" +
                       HelpTable({{"-h, --help", texts.Text("print this help and exit")},
                                  {"    --version", texts.Text("print the version and exit")},
                                  {"--", texts.Text("every argument after it is a file, even one "
                                                    "that begins with -")}},
                                 charset);
    // With no toolkit options, the blank line before them is left out too.
    if (!toolkitOptions.empty()) {
        text += "\n" + HelpParagraph(toolkitOptions, charset);
    }
    return text;
}

std::string WindowVersionText(const TTextCatalogue& texts) {
    // Starting from a std::string makes each + join text. The program's name and version stay the
    // same in every language; only the description is looked up in the catalogue.
    return std::string("fourmend ") + ProgramVersion + "\n" + texts.Text(ProgramDescription) + "\n";
}

} // namespace fourmend
