// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CodePages.h"

#include "WideText.h"

#include <windows.h>

namespace fourmend {

unsigned ConsoleCodePage() {
    const UINT console = ::GetConsoleCP();
    return console != 0 ? console : ::GetOEMCP();
}

unsigned OemCodePage() {
    return ::GetOEMCP();
}

unsigned AnsiCodePage() {
    return ::GetACP();
}

bool IsKnownCodePage(unsigned codePage) {
    // Some code pages (the ISO 2022 ones, for one) cannot report bytes without a character, and
    // refuse MB_ERR_INVALID_CHARS: they would turn a wrong byte into a wrong name silently.
    return ::IsValidCodePage(codePage) != 0 &&
           ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, "a", 1, nullptr, 0) == 1;
}

std::optional<std::string> Utf8FromCodePage(std::string_view text, unsigned codePage) {
    if (text.empty()) {
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    const int wideLength =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                          wideLength);
    return Utf8FromWide(wide);
}

} // namespace fourmend
