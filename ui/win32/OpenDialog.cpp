// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OpenDialog.h"

#include "FileDialog.h"
#include "WideText.h"

#include <cwchar>

namespace fourmend {

namespace {

// Room, in characters, for the folder and the names of the files chosen: some 100,000 files of
// ordinary names, so that no choice a user makes in the dialog meets the limit.
constexpr DWORD ResultCapacity = DWORD{1} << 22;

} // namespace

std::vector<std::string> ChosenFiles(const wchar_t* result) {
    std::vector<std::wstring> parts;
    for (const wchar_t* part = result; *part != L'\0'; part += std::wcslen(part) + 1) {
        parts.emplace_back(part);
    }
    std::vector<std::string> paths;
    if (parts.size() < 2) {
        for (const std::wstring& path : parts) {
            paths.push_back(Utf8FromWide(path));
        }
        return paths;
    }
    std::wstring folder = parts.front();
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        paths.push_back(Utf8FromWide(folder + parts[i]));
    }
    return paths;
}

std::optional<std::vector<std::string>> ExecuteOpenDialog(HWND owner, const TTextCatalogue& texts) {
    TFileDialog dialog(owner, texts, ResultCapacity);
    dialog.Settings().Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST |
                              OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog.Settings())) {
        return std::nullopt;
    }
    return ChosenFiles(dialog.Result());
}

} // namespace fourmend
