// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDialog.h"

#include "FormTable.h"
#include "WideText.h"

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

} // namespace

TFileDialog::TFileDialog(HWND owner, const TTextCatalogue& texts, DWORD capacity)
    : Chosen(capacity, L'\0'), Filters(FilterList(texts)),
      DefaultSuffix(WideShowingInvalid(OpenDialogDefaultSuffix)) {
    Dialog.lStructSize = sizeof Dialog;
    Dialog.hwndOwner = owner;
    Dialog.lpstrFilter = Filters.c_str();
    Dialog.nFilterIndex = 1;
    Dialog.lpstrFile = Chosen.data();
    Dialog.nMaxFile = capacity;
    Dialog.lpstrDefExt = DefaultSuffix.c_str();
}

} // namespace fourmend
