// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CodePages.h"
#include "CommandLine.h"
#include "ConsoleInterruption.h"
#include "ConsoleOutput.h"
#include "NameExists.h"
#include "RunningProgramMark.h"
#include "SystemErrorWords.h"
#include "UserLanguageCatalogue.h"
#include "WildcardMatches.h"
#include "WindowsArguments.h"
#include "WindowsFileServices.h"

#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Windows hands the arguments over as UTF-16 and leaves wildcards to the program; the command line
// takes them as UTF-8, as the file services do paths.
int wmain(int argc, wchar_t* argv[]) {
    // The setup and the uninstaller wait for every Fourmend program to end.
    const fourmend::TRunningProgramMark runningMark;
    fourmend::TConsoleStreamBuffer outBuffer(STD_OUTPUT_HANDLE);
    fourmend::TConsoleStreamBuffer errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    // The user's display language, where the program carries a catalogue for it.
    const std::unique_ptr<fourmend::TTextCatalogue> texts = fourmend::UserLanguageCatalogue();

    const fourmend::TWindowsArguments arguments =
        fourmend::WindowsArguments(std::vector<std::wstring>(argv, argv + argc),
                                   {.Expand = fourmend::WildcardMatches,
                                    .IsOption = fourmend::IsCommandOption,
                                    .TakesNextArgument = fourmend::OptionTakesNextArgument,
                                    .Exists = fourmend::NameExists},
                                   *texts);
    if (!arguments.UsageError.empty()) {
        const int exitCode = fourmend::UsageError(arguments.UsageError, err, *texts);
        err.flush();
        return exitCode;
    }
    std::vector<const char*> pointers;
    for (const auto& argument : arguments.Arguments) {
        pointers.push_back(argument.c_str());
    }

    // A file list on standard input is read as it was written, line ends and all.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    // Ctrl+C, Ctrl+Break and closing the console let the run finish the file it is on.
    const fourmend::TConsoleInterruption interruption;
    // A list that cmd wrote (`dir /b > list.txt`) is in the console's code page.
    const fourmend::TConsole console{
        .In = &std::cin,
        .Interruption = &interruption,
        .ErrorWording = fourmend::FileErrorInSystemWords,
        .CodePages = fourmend::TCodePages{.Console = fourmend::ConsoleCodePage(),
                                          .Oem = fourmend::OemCodePage(),
                                          .Ansi = fourmend::AnsiCodePage(),
                                          .IsKnown = fourmend::IsKnownCodePage,
                                          .Decode = fourmend::Utf8FromCodePage},
        .Texts = texts.get()};
    fourmend::TWindowsFileServices fileServices;
    const int exitCode = fourmend::RunCommandLine(static_cast<int>(pointers.size()),
                                                  pointers.data(), out, err, fileServices, console);
    out.flush();
    err.flush();
    return exitCode;
}
