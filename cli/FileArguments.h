// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace fourmend {

// Moves the file arguments of a command line into `files`, in order, and returns the rest, the
// program's name first, for the option parser. A file argument is one that does not begin with
// "-" (or is "-" alone) and is not the value of the option before it, or any argument after "--".
// The parser would take the files just the same, but at a cost of about a thousand instructions
// each, a tenth of what a run over ten thousand names spends in the program itself.
std::vector<const char*> SeparateFileArguments(int argc, const char* const* argv,
                                               const CLI::App& parser,
                                               std::vector<std::string>& files);

} // namespace fourmend
