// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviBytes.h"

#include "HandlerCode.h"

#include <algorithm>

namespace fourmend::testing {

std::vector<std::uint8_t> AviBytes(std::string_view code, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    for (std::size_t i = 0; i < code.size() && HandlerCodeOffset + i < size; ++i) {
        bytes[HandlerCodeOffset + i] = static_cast<std::uint8_t>(code[i]);
    }
    return bytes;
}

std::vector<std::uint8_t> WithCode(std::vector<std::uint8_t> bytes, std::string_view code) {
    std::copy(code.begin(), code.end(), bytes.begin() + HandlerCodeOffset);
    return bytes;
}

std::string CodeIn(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < MinimumFileSize) {
        return {};
    }
    const auto code = bytes.begin() + HandlerCodeOffset;
    return std::string(code, code + 4);
}

} // namespace fourmend::testing
