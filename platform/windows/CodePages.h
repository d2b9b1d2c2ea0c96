// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fourmend {

// The code page that the console's programs write text in when it goes to a file or pipe (`dir /b
// > list.txt`), as `chcp` sets it; without a console, the OEM code page, which a console starts
// with.
unsigned ConsoleCodePage();

unsigned OemCodePage();
unsigned AnsiCodePage();

// Whether the system can turn text in `codePage` into Unicode and tell where a byte stands for no
// character in it.
bool IsKnownCodePage(unsigned codePage);

// Text in `codePage` turned into UTF-8, or nothing where a byte or a sequence of bytes stands for
// no character in it.
std::optional<std::string> Utf8FromCodePage(std::string_view text, unsigned codePage);

} // namespace fourmend
