// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveDialog.h"

#include "FormTable.h"
#include "WideText.h"

#include <commdlg.h>
#include <vector>

namespace fourmend {

namespace {

// The type list as the open dialog has it, as the dialog takes it: each entry's text and its
// pattern, each ended by NUL, and one more NUL after the last.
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

// Room, in characters, for the path chosen: the longest path Windows takes.
constexpr DWORD PathCapacity = 32768;

} // namespace

std::optional<TJoinTarget> ExecuteSaveDialog(HWND owner, const TTextCatalogue& texts,
                                             const std::string& folder) {
    std::vector<wchar_t> result(PathCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    const std::wstring filters = FilterList(texts);
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = result.data();
    dialog.nMaxFile = PathCapacity;
    const std::wstring initialFolder = WideShowingInvalid(folder);
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    const std::wstring title = WideShowingInvalid(texts.Text(JoinDialogTitle));
    dialog.lpstrTitle = title.c_str();
    const std::wstring defaultSuffix = WideShowingInvalid(OpenDialogDefaultSuffix);
    dialog.lpstrDefExt = defaultSuffix.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOREADONLYRETURN | OFN_ENABLESIZING;
    if (!GetSaveFileNameW(&dialog)) {
        return std::nullopt;
    }
    // A name that is taken was given only once the user confirmed replacing its file; one taken
    // only afterwards is not replaced, as the join then finds it taken.
    const bool taken = GetFileAttributesW(result.data()) != INVALID_FILE_ATTRIBUTES;
    return TJoinTarget{.Path = Utf8FromWide(result.data()), .Replace = taken};
}

} // namespace fourmend
