// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OpenDialog.h"

#include "FormTable.h"
#include "WideText.h"

#include <commdlg.h>
#include <cwchar>

namespace fourmend {

namespace {

// The form table's type list as the dialog takes it: each entry's text, in the language of
// `texts`, and its pattern, each ended by NUL, and one more NUL after the last.
std::wstring FilterList(const TTextCatalogue& texts) {
    std::wstring list;
    for (const TFileFilter& filter : OpenDialogFilters) {
        list += WideShowingInvalid(texts.Text(filter.Name) + " (" + filter.Pattern + ")");
        list += L'\0';
        list += WideShowingInvalid(filter.Pattern);
        list += L'\0';
    }
    return list;
}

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
    std::vector<wchar_t> result(ResultCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    const std::wstring filters = FilterList(texts);
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = result.data();
    dialog.nMaxFile = ResultCapacity;
    const std::wstring defaultSuffix = WideShowingInvalid(OpenDialogDefaultSuffix);
    dialog.lpstrDefExt = defaultSuffix.c_str();
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    return ChosenFiles(result.data());
}

} // namespace fourmend
