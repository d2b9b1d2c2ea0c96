// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// Appends the names of a file list to `files`, in order: one name a line, or with `separator`
// '\0' names ended by NUL, as `find -print0` writes them. A name keeps every byte but the
// separator; empty names are skipped.
void ReadFileList(std::istream& list, char separator, std::vector<std::string>& files);

// Reads the file list at `path`, or standard input for "-" (none means it is empty). Says what
// failed when the list cannot be read.
std::optional<std::string> ReadFileList(const std::string& path, char separator,
                                        std::istream* standardInput,
                                        std::vector<std::string>& files);

} // namespace fourmend
