// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Program.h"

#include "BrokenPipe.h"
#include "CommandLine.h"
#include "GettextCatalogue.h"
#include "InterruptibleInput.h"
#include "SignalInterruption.h"
#include "SystemErrorWords.h"
#include "Terminal.h"

#include <iostream>
#include <unistd.h>

namespace fourmend {

int RunProgram(int argc, const char* const* argv, TFileServices& services) {
    std::ios::sync_with_stdio(false);
    TakeBrokenPipesAsWriteErrors();
    UseUserLanguage();
    // The command line writes in the locale's character set, which its terminal shows: the
    // catalogue's texts converted into it, names escaped for it, and the system's words for an
    // error, which the C library gives in it.
    const TGettextCatalogue texts(CatalogueFolder(), TCatalogueCharset::ccLocale);
    const TSignalInterruption interruption;
    // A list on standard input, or on a named pipe, may come slowly; a signal must not wait for
    // its end, nor for a pipe's writer to come at all.
    TInterruptibleInputBuffer inputBuffer(STDIN_FILENO, interruption);
    std::istream input(&inputBuffer);
    const TConsole console{.In = &input,
                           .ErrTerminalColumns = StandardErrorColumns(),
                           .Interruption = &interruption,
                           .ErrorWording = FileErrorInSystemWords,
                           .OpenList =
                               [&interruption](const std::string& path) {
                                   return OpenInterruptibleInput(path, interruption);
                               },
                           .Texts = &texts};
    return RunCommandLine(argc, argv, std::cout, std::cerr, services, console);
}

} // namespace fourmend
