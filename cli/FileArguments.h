// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace fourmend {

// Whether the option argument is given its value by the argument after it, as `parser` defines
// its options: a long option without "=VALUE", or short options ending in one that takes a value
// ("-m", "-km").
bool TakesNextArgument(const CLI::App& parser, std::string_view argument);

// Moves the file arguments of a command line into `files`, in order, and returns the rest, the
// program's name first, for the option parser. A file argument is one that does not begin with
// "-" (or is "-" alone) and is not the value of the option before it, as `takesNextArgument`
// says, or any argument after "--". The parser would take the files just the same, but at a cost
// of about a thousand instructions each, a tenth of what a run over ten thousand names spends in
// the program itself.
std::vector<const char*>
SeparateFileArguments(int argc, const char* const* argv, std::vector<std::string>& files,
                      const std::function<bool(std::string_view)>& takesNextArgument);

} // namespace fourmend
