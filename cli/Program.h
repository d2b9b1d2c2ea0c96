// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

namespace fourmend {

// The fourmend-cli process around the command: standard output and error as its streams, and
// SIGINT, SIGTERM and SIGHUP caught for its whole life, so that a run stops only between files
// (and the reading of a slow list on standard input at once); a closed output pipe makes writes
// fail rather than end the process. It speaks the user's language where a catalogue has it.
int RunProgram(int argc, const char* const* argv, TFileServices& services);

} // namespace fourmend
