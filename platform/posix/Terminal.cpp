// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace fourmend {

std::optional<std::size_t> StandardErrorColumns() {
    if (::isatty(STDERR_FILENO) == 0) {
        return std::nullopt;
    }
    // A terminal that does not tell its size is taken to be the classic 80 columns.
    constexpr std::size_t ClassicWidth = 80;
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return ClassicWidth;
    }
    return size.ws_col;
}

} // namespace fourmend
