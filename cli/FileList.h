// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ListEncoding.h"
#include "TextCatalogue.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// The longest name a list may hold: a Windows path of 32,767 UTF-16 units takes at most three
// bytes a unit in UTF-8, and no system opens a longer one. Longer "names" are taken for a list
// that is not one, so that memory grows with the names a list holds and never with its size.
constexpr std::size_t LongestListedName = 3 * 32 * 1024;

// A name of a file list that was left out, since it could not be read as text: which line (or
// NUL-ended name) it is, counting from 1, its bytes, and why.
struct TSkippedName {
    std::size_t Number = 0;
    std::string Bytes;
    std::string Reason;
};

// Appends the names of a file list to `files`, in order, and says what is wrong with the list,
// if anything, naming the line (or, with '\0', the name) where it is. With `separator` '\0' the
// names end with NUL, as `find -print0` writes them, and keep every other byte. With '\n' they
// are lines: a CR before the LF is a line end too, a UTF-8 byte-order mark at the start is no part
// of the first name, a UTF-16 little-endian byte-order mark makes the whole list UTF-16 (as
// Windows PowerShell writes it), and a NUL byte is an error, as such a list was meant for -0.
// Empty names are skipped. `text` says how a list without a byte-order mark is read (as it is
// written, as UTF-16 without a mark too); a name that cannot be read as `text` says is no name
// for the file system: it is left out of `files` and noted in `skipped`. What it says is in the
// language of `texts`.
std::optional<std::string> ReadFileList(std::istream& list, char separator,
                                        std::vector<std::string>& files, const TListText& text = {},
                                        std::vector<TSkippedName>* skipped = nullptr,
                                        const TTextCatalogue& texts = TEnglishTexts());

// The line that says a name of the list was skipped, and why: "caf\x82.avi (line 3 of the file
// list list.txt): skipped, not text in code page 932".
std::string SkippedNameLine(const TSkippedName& skipped, char separator, const std::string& path,
                            const TTextCatalogue& texts = TEnglishTexts());

// Opens the file list at a path for reading, or gives none, with errno saying why.
using TListOpener = std::function<std::unique_ptr<std::istream>(const std::string& path)>;

// Reads the file list at `path`, opened by `open` (none: as a file stream), or standard input for
// "-" (none means it is empty). Says what failed, naming the list, when it cannot be read or is
// not a list.
std::optional<std::string> ReadFileList(const std::string& path, char separator,
                                        std::istream* standardInput,
                                        std::vector<std::string>& files,
                                        const TListOpener& open = {}, const TListText& text = {},
                                        std::vector<TSkippedName>* skipped = nullptr,
                                        const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
