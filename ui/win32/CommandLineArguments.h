// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "WindowArguments.h"

#include <optional>
#include <string>

namespace fourmend {

// What `commandLine`, a program's whole command line as Windows gives it, asks for, read as every
// window of the program reads its arguments (ReadWindowArguments). Each file is made a full path
// from the current folder, as the open-file dialog would give it; Explorer passes files dropped
// onto the program or sent to it as full paths already.
TWindowArguments ReadCommandLine(const wchar_t* commandLine);

// Answers a request for the help or the version, or an option the program does not know, in a
// box in the language of `texts`, as a program without a console does, and returns the program's
// exit code; nothing when the window is to open.
std::optional<int> AnswerInBox(const TWindowArguments& arguments, const TTextCatalogue& texts);

} // namespace fourmend
