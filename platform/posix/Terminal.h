// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>

namespace fourmend {

// How many columns wide the terminal is that standard error writes to, or nothing when standard
// error is not a terminal.
std::optional<std::size_t> StandardErrorColumns();

} // namespace fourmend
