// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend::testing {

// The one place the tests make "a file with this code at the handler-code offset" and read the
// code back; what is around the code is a recognisable pattern, not a real AVI header yet.

// Bytes of a small AVI-like file with `code` at the handler-code offset, as far as `size` holds it.
std::vector<std::uint8_t> AviBytes(std::string_view code, std::size_t size = 512);

// `bytes` with `code` written over the handler-code offset: how a rewritten file is to look.
std::vector<std::uint8_t> WithCode(std::vector<std::uint8_t> bytes, std::string_view code);

// The four bytes at the handler-code offset, as text.
std::string CodeIn(const std::vector<std::uint8_t>& bytes);

} // namespace fourmend::testing
