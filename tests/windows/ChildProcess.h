// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace fourmend::testing {

struct TChildResult {
    unsigned long ExitCode = 0;
    std::string Out;
    std::string Err;
};

// Runs a program with the UTF-8 arguments given (the first names the program), its standard
// output and error each going to a pipe and its standard input empty, and collects what it
// wrote.
TChildResult RunChild(const std::vector<std::string>& arguments);

} // namespace fourmend::testing
