// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace fourmend {

// The files named on the program's command line, as Explorer passes them when files are dropped
// onto the program or sent to it, each made a full path.
std::vector<std::string> CommandLineFiles();

} // namespace fourmend
