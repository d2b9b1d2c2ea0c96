// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowArguments.h"
#include "WrappedText.h"

#include <gtest/gtest.h>
#include <sstream>

namespace fourmend {
namespace {

TEST(WindowArguments, TellFilesFromOptions) {
    using enum TWindowArguments::TRequest;
    struct TCase {
        std::vector<const char*> Arguments;
        TWindowArguments::TRequest Request;
        std::vector<std::string> FilesOrWrong;
    };
    const std::vector<TCase> cases = {
        {{}, wrOpen, {}},
        {{"a.avi", "/b c.avi", "-"}, wrOpen, {"a.avi", "/b c.avi", "-"}},
        {{"--", "--help", "-k"}, wrOpen, {"--help", "-k"}},
        {{"a.avi", "--help"}, wrHelp, {}},
        {{"-style", "fusion", "-h"}, wrHelp, {}},
        {{"--version", "--help"}, wrVersion, {}},
        {{"-k", "a.avi", "--bogus"}, wrWrong, {"-k"}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"fourmend"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const TWindowArguments read =
            ReadWindowArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(read.Request, c.Request);
        if (c.Request == wrOpen) {
            EXPECT_EQ(read.Files, c.FilesOrWrong);
        } else if (c.Request == wrWrong) {
            EXPECT_EQ(std::vector<std::string>{read.Wrong}, c.FilesOrWrong);
        }
    }
}

// The help is laid out as the command line's: each paragraph wrapped to 79 characters, the
// options a table whose meanings start in one column, whatever length a language's words have.
TEST(WindowHelp, IsWrappedAsTheCommandLinesHelpInEveryLanguage) {
    EXPECT_EQ(WindowHelpText(TEnglishTexts(), "The toolkit's options."),
              "Usage: fourmend [OPTION]... [FILE|FOLDER]...\n"
              "Makes video format of DivXMPG4 (DivX-Low/DIV3) files ('directly captured' and\n"
              "'new compressed') compatible so that they can be joined ('appended') by\n"
              "VirtualDub.\n"
              "\n"
              "Opens the window. Files and folders given on the command line become the\n"
              "selection, as if they had been dropped onto the window: a folder stands for the\n"
              "AVI files in it and in its subfolders (names that end in .avi, in any letter\n"
              "case; links are not followed), the dates of the files are noted and the run\n"
              "button is enabled.\n"
              "\n"
              "Options:\n"
              "  -h, --help     print this help and exit\n"
              "      --version  print the version and exit\n"
              "  --             every argument after it is a file, even one that begins with -\n"
              "\n"
              "The toolkit's options.\n");

    // Every text three times as long, with a two-byte letter in each word, as French has.
    class TLongTexts final : public TTextCatalogue {
    public:
        std::string Text(const char* english) const override {
            std::string text = english;
            for (std::size_t at = 0; (at = text.find('e', at)) != std::string::npos; at += 2) {
                text.replace(at, 1, "\xc3\xa9");
            }
            return text + " " + text + " " + text;
        }
        std::string Plural(const char* english, const char*, std::uint64_t) const override {
            return Text(english);
        }
    } texts;
    const std::string help = WindowHelpText(texts, texts.Text("The toolkit's options."));
    std::istringstream lines(help);
    std::string line;
    // The usage line is as the language writes it, as the command line's are.
    std::getline(lines, line);
    std::size_t tableLines = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(ShownCharacters(line, Utf8Charset), HelpWidth) << line;
        // The table's lines, first and continued, have their meaning in the same column.
        if (line.starts_with("  ")) {
            ++tableLines;
            EXPECT_TRUE(line.size() > 17 && line[16] == ' ' && line[17] != ' ') << line;
        }
    }
    EXPECT_GT(tableLines, 3u);
}

} // namespace
} // namespace fourmend
