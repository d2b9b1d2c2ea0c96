// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviBytes.h"

namespace fourmend::testing {

std::vector<std::uint8_t> AviBytes(const std::string& code, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    for (std::size_t i = 0; i < code.size() && 112 + i < size; ++i) {
        bytes[112 + i] = static_cast<std::uint8_t>(code[i]);
    }
    return bytes;
}

} // namespace fourmend::testing
