// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend {

// The names a wildcard pattern stands for, or none.
using TWildcardExpansion = std::function<std::vector<std::wstring>(const std::wstring&)>;

// The program's arguments, from UTF-16 to UTF-8, read as Windows programs read theirs: "/?" asks
// for the help, and a file argument with * or ? in it stands for the names it matches (one that
// matches nothing stays as it is, to be reported as not found). Options and their values, which
// `takesNextArgument` tells apart as the option parser does, are taken as they are; so are the
// names in a file list, which never pass through here.
std::vector<std::string>
WindowsArguments(const std::vector<std::wstring>& arguments, const TWildcardExpansion& expand,
                 const std::function<bool(std::string_view)>& takesNextArgument);

} // namespace fourmend
