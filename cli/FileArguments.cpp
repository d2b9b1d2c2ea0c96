// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileArguments.h"

#include <CLI/CLI.hpp>
#include <cstring>

namespace fourmend {

namespace {

// An unknown option, or one whose value may be left out (a minimum of 0), counts as taking none.
bool TakesValue(const CLI::App& parser, const std::string& name) {
    const CLI::Option* option = parser.get_option_no_throw(name);
    return option != nullptr && option->get_expected_min() > 0;
}

} // namespace

bool TakesNextArgument(const CLI::App& parser, std::string_view argument) {
    if (argument.starts_with("--")) {
        return argument.find('=') == std::string_view::npos &&
               TakesValue(parser, std::string(argument));
    }
    // With `-m` taking a value and `-k` none, "-km" passes `k` and ends at `m`: true. In "-mk" the
    // `k` is already the value of `-m`: false.
    for (std::size_t i = 1; i < argument.size(); ++i) {
        const std::string name = {'-', argument[i]};
        if (parser.get_option_no_throw(name) == nullptr) {
            return false; // the parser will say what is wrong with it
        }
        if (TakesValue(parser, name)) {
            return i + 1 == argument.size(); // else the rest of the argument is the value
        }
    }
    return false;
}

// The pointers returned are those of `argv`, which must outlive them and hold at least the
// program's name; the files are copied, after what `files` already holds.
std::vector<const char*>
SeparateFileArguments(int argc, const char* const* argv, std::vector<std::string>& files,
                      const std::function<bool(std::string_view)>& takesNextArgument) {
    std::vector<const char*> options = {argv[0]};
    files.reserve(files.size() + static_cast<std::size_t>(argc));
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            files.insert(files.end(), argv + i + 1, argv + argc);
            break;
        }
        // An empty argument is a file too; the size is tested first because `front()` needs a
        // character.
        if (argument.size() < 2 || argument.front() != '-') {
            files.emplace_back(argument);
            continue;
        }
        options.push_back(argv[i]);
        // The value goes along unexamined, so even "--" after "-m" is a value and doesn't end the
        // options.
        if (takesNextArgument(argument) && i + 1 < argc) {
            options.push_back(argv[++i]);
        }
    }
    return options;
}

} // namespace fourmend
