// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLineArguments.h"

#include "WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// `name` in the current folder, as a full path.
std::string InCurrentFolder(const std::string& name) {
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    std::string path = Utf8FromWide(folder);
    if (!path.ends_with('\\')) {
        path += '\\';
    }
    return path + name;
}

// The command line as a console or Explorer writes it, quotes and all: options are told from files
// as every window of the program tells them, and each file is made a full path.
TEST(CommandLineArguments, TellOptionsFromFilesAndMakeFilesFullPaths) {
    using enum TWindowArguments::TRequest;
    struct TCase {
        const wchar_t* CommandLine;
        TWindowArguments::TRequest Request;
        std::vector<std::string> FilesOrWrong;
    };
    const TCase cases[] = {
        {L"fourmend.exe", wrOpen, {}},
        {L"\"C:\\Program Files\\Fourmend\\fourmend.exe\" a.avi \"C:\\rec\\b c.avi\" caf\u00e9.avi",
         wrOpen,
         {InCurrentFolder("a.avi"), "C:\\rec\\b c.avi", InCurrentFolder("caf\xc3\xa9.avi")}},
        {L"fourmend.exe C:\\rec\\a.avi --help", wrHelp, {}},
        {L"fourmend.exe -h", wrHelp, {}},
        {L"fourmend.exe --version", wrVersion, {}},
        {L"fourmend.exe -- --help", wrOpen, {InCurrentFolder("--help")}},
        {L"fourmend.exe a.avi -x --bogus", wrWrong, {"-x"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.CommandLine));
        const TWindowArguments read = ReadCommandLine(c.CommandLine);
        EXPECT_EQ(read.Request, c.Request);
        if (c.Request == wrOpen) {
            EXPECT_EQ(read.Files, c.FilesOrWrong);
        } else if (c.Request == wrWrong) {
            EXPECT_EQ(std::vector<std::string>{read.Wrong}, c.FilesOrWrong);
        }
    }
}

} // namespace
} // namespace fourmend
