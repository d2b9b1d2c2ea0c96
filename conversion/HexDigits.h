// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace fourmend {

// Appends `value` as hexadecimal digits, upper case, `digits` of them, the most significant first.
inline void AppendHex(std::string& text, std::uint32_t value, int digits) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += Digits[(value >> shift) & 0x0F];
    }
}

} // namespace fourmend
