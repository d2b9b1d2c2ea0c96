// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemErrorWords.h"

#include "WideText.h"

#include <windows.h>

namespace fourmend {

std::string SystemErrorWords(int code) {
    wchar_t* words = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    if (length == 0) {
        return {};
    }
    std::wstring text(words, length);
    ::LocalFree(words);
    // Messages end with a line end, and a few run over two lines.
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') {
            c = L' ';
        }
    }
    text.erase(text.find_last_not_of(L' ') + 1);
    return Utf8FromWide(text);
}

std::string FileErrorInSystemWords(const TFileError& error) {
    return WithSystemWords(error, SystemErrorWords(error.Code));
}

} // namespace fourmend
