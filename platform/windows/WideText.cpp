// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WideText.h"

#include <windows.h>

namespace fourmend {

namespace {

// Turns text between UTF-8 and UTF-16, asking Windows for the length first and then filling a
// string of that size. Empty text returns early, since Windows treats a length of 0 as an error.
// Both functions that read UTF-8 share one helper, and only their flags decide what an invalid
// byte does.
std::optional<std::wstring> ConvertFromUtf8(std::string_view text, DWORD flags) {
    if (text.empty()) {
        return std::wstring();
    }
    const int length = static_cast<int>(text.size());
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, flags, text.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, flags, text.data(), length, wide.data(), wideLength);
    return wide;
}

} // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
    // With this flag one invalid byte makes the whole conversion fail, giving nothing.
    return ConvertFromUtf8(text, MB_ERR_INVALID_CHARS);
}

std::wstring WideShowingInvalid(std::string_view text) {
    // Without the flag, invalid bytes become U+FFFD.
    return ConvertFromUtf8(text, 0).value_or(std::wstring());
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    // The length is passed, so no closing null is needed or counted.
    const int utf8Length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), utf8Length, nullptr,
                          nullptr);
    return utf8;
}

} // namespace fourmend
