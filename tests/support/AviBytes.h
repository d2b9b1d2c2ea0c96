// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fourmend::testing {

// Bytes of a small AVI-like file: a recognisable pattern with `code` at the handler-code offset.
std::vector<std::uint8_t> AviBytes(const std::string& code, std::size_t size = 512);

} // namespace fourmend::testing
