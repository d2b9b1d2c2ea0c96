// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLineFiles.h"

#include "Handles.h"
#include "WideText.h"

namespace fourmend {

namespace {

// `path` from the current folder, as the open-file dialog would give it; `path` itself where
// Windows cannot say.
std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return path;
    }
    full.resize(length);
    return full;
}

} // namespace

std::vector<std::string> CommandLineFiles() {
    int count = 0;
    const TLocalMemory<LPWSTR> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> files;
    for (int i = 1; arguments && i < count; ++i) {
        files.push_back(Utf8FromWide(FullPath(arguments.get()[i])));
    }
    return files;
}

} // namespace fourmend
