// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveDialog.h"

#include "FileDialog.h"
#include "FormTable.h"
#include "WideText.h"

namespace fourmend {

namespace {

// Room, in characters, for the path chosen: the longest path Windows takes.
constexpr DWORD PathCapacity = 32768;

} // namespace

std::optional<TJoinTarget> ExecuteSaveDialog(HWND owner, const TTextCatalogue& texts,
                                             const std::string& folder) {
    TFileDialog dialog(owner, texts, PathCapacity);
    const std::wstring initialFolder = WideShowingInvalid(folder);
    dialog.Settings().lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    const std::wstring title = WideShowingInvalid(texts.Text(JoinDialogTitle));
    dialog.Settings().lpstrTitle = title.c_str();
    dialog.Settings().Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST |
                              OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_ENABLESIZING;
    if (!GetSaveFileNameW(&dialog.Settings())) {
        return std::nullopt;
    }
    // A name that is taken was given only once the user confirmed replacing its file; one taken
    // only afterwards is not replaced, as the join then finds it taken.
    const bool taken = GetFileAttributesW(dialog.Result()) != INVALID_FILE_ATTRIBUTES;
    return TJoinTarget{.Path = Utf8FromWide(dialog.Result()), .Replace = taken};
}

} // namespace fourmend
