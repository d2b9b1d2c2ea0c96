// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// Cuts the bytes of a file list, taken a piece at a time, into names at `separator` ('\n' or
// '\0') and appends them to `files`. Each call says what is wrong with the list at its first
// fault; after that the list is not taken further. With `lines`, the number of each name's line
// (or NUL-ended name) is appended to it too. What it says is in the language of `texts`, which
// must outlive it.
class TListNames {
public:
    TListNames(char separator, std::vector<std::string>& files,
               std::vector<std::size_t>* lines = nullptr,
               const TTextCatalogue& texts = TEnglishTexts());

    std::optional<std::string> Take(const char* begin, const char* end);
    // The list has ended; the bytes after the last separator are a name too.
    std::optional<std::string> Finish();
    // Which line (or NUL-ended name) is being read, counting from 1.
    std::size_t Number() const { return Count; }

private:
    std::optional<std::string> Complete(const char* begin, const char* end);
    std::string TooLong() const;

    char Separator;
    std::vector<std::string>& Files;
    std::vector<std::size_t>* Lines;
    const TTextCatalogue& Texts;
    // The start of a name that the end of a piece cut off.
    std::string Started;
    std::size_t Count = 1;
};

} // namespace fourmend
