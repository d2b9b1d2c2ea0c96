// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace fourmend {

// The names that a pattern with * or ? in its last part stands for, each with the pattern's folder
// part in front, as the C runtime expands a program's arguments; "." and ".." are left out. They
// come in the order of their names, letter case aside, as NTFS lists a folder, whatever the file
// system. Empty when nothing matches, or when the folder part holds a wildcard itself.
std::vector<std::wstring> WildcardMatches(const std::wstring& pattern);

} // namespace fourmend
