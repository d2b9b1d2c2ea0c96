// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

#include <string>
#include <string_view>
#include <vector>

namespace fourmend {

// How many bytes at the start of every path name the folder they all are in, at any depth: up
// to and including the last folder separator they share; 0 when they share none. One path
// shares its own folder, so that what follows is its name.
std::size_t SharedFolderLength(const std::vector<std::string>& paths);

// The longest name, in characters, that the details show whole: the details show about 80
// characters without scrolling, and the outcome after a name takes up to about 30 of them.
inline constexpr std::size_t LongestDetailsName = 48;

// `name` as the details show it: itself when it has at most `longest` characters of `charset`;
// else its start and its end with "..." between them, `longest` characters in all, two thirds of
// them the end, which holds the file's name. Cut between characters, never inside one.
std::string ShortenedName(std::string_view name, const TTextCharset& charset,
                          std::size_t longest = LongestDetailsName);

} // namespace fourmend
