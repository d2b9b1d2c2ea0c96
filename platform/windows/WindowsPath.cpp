// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsPath.h"

#include "WideText.h"
#include "WindowsFileServices.h"

#include <windows.h>

namespace fourmend {

namespace {

// The longest path that every call takes in the ordinary form: MAX_PATH less the room that
// creating a directory keeps for an 8.3 file name.
constexpr std::size_t LongestOrdinaryPath = MAX_PATH - 12;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.starts_with(prefix);
}

} // namespace

TFileResult<std::wstring> WindowsPath(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return FileErrorFromWindows(ERROR_INVALID_NAME);
    }
    auto wide = WideFromUtf8(path);
    if (!wide) {
        return FileErrorFromWindows(ERROR_NO_UNICODE_TRANSLATION);
    }
    // No Windows file system allows * or ? in a name, so a path that holds one (a wildcard
    // pattern that matched nothing, taken as a name) names no file: it is not found, which is
    // what its user needs to hear, rather than refused as an invalid name.
    const bool prefixed = StartsWith(*wide, L"\\\\?\\") || StartsWith(*wide, L"\\\\.\\");
    if (wide->find_first_of(L"*?", prefixed ? 4 : 0) != std::wstring::npos) {
        return FileErrorFromWindows(ERROR_FILE_NOT_FOUND);
    }
    if (wide->size() < LongestOrdinaryPath || StartsWith(*wide, L"\\\\?\\") ||
        StartsWith(*wide, L"\\\\.\\")) {
        return std::move(*wide);
    }

    // The \\?\ form is taken literally, so the path is first made absolute and its separators,
    // "." and ".." resolved, as the ordinary form would have them.
    const DWORD needed = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return FileErrorFromWindows(::GetLastError());
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return FileErrorFromWindows(length == 0 ? ::GetLastError() : ERROR_BUFFER_OVERFLOW);
    }
    full.resize(length);
    if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) {
        return full;
    }
    if (StartsWith(full, L"\\\\")) {
        // \\server\share\... becomes \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

} // namespace fourmend
