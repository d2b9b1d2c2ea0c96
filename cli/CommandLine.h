// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileList.h"
#include "FileServices.h"
#include "Interruption.h"
#include "ListEncoding.h"
#include "OutcomeText.h"
#include "TextCatalogue.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace fourmend {

// How a command ended, as its exit code.
enum TExitCode : int {
    xcAllRight = 0,     // the run ended normally and every file carries the target code
    xcStopped = 1,      // an error stopped the run, or the output could not be written
    xcUsage = 2,        // the command line was wrong
    xcNotAllDone = 3,   // the run ended normally, but some files were not processed or did not
                        // get their date or read-only attribute back
    xcInterrupted = 128 // plus the signal's number: the run was asked to stop
};

// What the command has beside its two output streams: standard input, where `--files-from -`
// reads its list (none: it is empty), the width of standard error when that is a terminal, where
// a long run shows its progress, what tells a run to stop between two files (none: nothing), how
// file errors read in its lines (none: their messages alone), how a list named by
// `--files-from` is opened (none: as a file stream), the code pages file lists may be written
// in (none: a list's names are the bytes they are, as the file system has them), and the
// language of what it prints (none: English).
struct TConsole {
    std::istream* In = nullptr;
    std::optional<std::size_t> ErrTerminalColumns;
    const TInterruption* Interruption = nullptr;
    TErrorWording ErrorWording;
    TListOpener OpenList;
    std::optional<TCodePages> CodePages;
    const TTextCatalogue* Texts = nullptr;
};

// Whether `argument` is an option whose value is the argument after it ("-m", "-km",
// "--files-from"), as the command's option parser has it: the one place both platforms ask.
bool OptionTakesNextArgument(std::string_view argument);

// Whether the command's option parser has an option of this name ("-m", "--list").
bool IsCommandOption(std::string_view name);

// Says on `err` that the command line was wrong, and why (escaped, for it may echo an argument),
// and where help is, in the language of `texts`; returns the exit code for it.
int UsageError(const std::string& message, std::ostream& err,
               const TTextCatalogue& texts = TEnglishTexts());

// The whole command: parses the arguments, runs or lists, and prints to `out` and `err`.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   TFileServices& services, const TConsole& console = {});

} // namespace fourmend
