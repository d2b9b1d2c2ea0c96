// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemErrorWords.h"

#include <cstring>

namespace fourmend {

std::string SystemErrorWords(int code) {
    // The GNU strerror_r, which gives the words without touching a buffer shared by threads.
    char buffer[256];
    return ::strerror_r(code, buffer, sizeof buffer);
}

std::string FileErrorInSystemWords(const TFileError& error) {
    return WithSystemWords(error, SystemErrorWords(error.Code));
}

} // namespace fourmend
