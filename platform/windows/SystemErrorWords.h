// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileError.h"

#include <string>

namespace fourmend {

// The operating system's own words for one of its error codes, in one line without a final line
// end; empty when it has none.
std::string SystemErrorWords(int code);

// A file error as the command line's lines give it: a bare "I/O error N" followed by the system's
// words for N in parentheses; a message of the error table as it is.
std::string FileErrorInSystemWords(const TFileError& error);

// The same: Windows gives its words in UTF-16, which are always turned into UTF-8.
inline std::string FileErrorInUtf8SystemWords(const TFileError& error) {
    return FileErrorInSystemWords(error);
}

} // namespace fourmend
