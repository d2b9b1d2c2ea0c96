// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fourmend::riff {

// The little-endian words and four-character codes RIFF files are made of, read from and added
// to byte buffers. A read past the buffer's end is the caller's fault: callers check sizes first.

inline std::uint16_t Word16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t Word32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::uint64_t Word64(std::span<const std::uint8_t> bytes, std::size_t at) {
    return Word32(bytes, at) | static_cast<std::uint64_t>(Word32(bytes, at + 4)) << 32;
}

// Whether the four bytes at `at` are `code`.
inline bool IsCode(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view code) {
    return bytes[at] == static_cast<std::uint8_t>(code[0]) &&
           bytes[at + 1] == static_cast<std::uint8_t>(code[1]) &&
           bytes[at + 2] == static_cast<std::uint8_t>(code[2]) &&
           bytes[at + 3] == static_cast<std::uint8_t>(code[3]);
}

inline void PutWord16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutWord32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void PutWord64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    PutWord32(out, static_cast<std::uint32_t>(value));
    PutWord32(out, static_cast<std::uint32_t>(value >> 32));
}

inline void PutCode(std::vector<std::uint8_t>& out, std::string_view code) {
    out.insert(out.end(), code.begin(), code.begin() + 4);
}

// Writes `value` over the four bytes at `at`.
inline void SetWord32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes[at++] = static_cast<std::uint8_t>(value >> shift);
    }
}

// The bytes a chunk of `size` data bytes takes: its header, its data and the pad byte an odd
// size takes.
inline std::uint64_t ChunkBytes(std::uint64_t size) {
    return 8 + size + (size & 1);
}

// Whether a chunk's code names a stream's data: two decimal digits, then two characters.
inline bool IsStreamCode(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] >= '0' && bytes[at] <= '9' && bytes[at + 1] >= '0' && bytes[at + 1] <= '9';
}

inline unsigned StreamOfCode(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<unsigned>((bytes[at] - '0') * 10 + (bytes[at + 1] - '0'));
}

} // namespace fourmend::riff
