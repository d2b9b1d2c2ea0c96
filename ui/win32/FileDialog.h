// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <windows.h>

#include <commdlg.h>
#include <string>
#include <vector>

namespace fourmend {

// What the open and the save dialog share: the owner, the form table's type list in the language
// of the texts, the first type chosen, room for `capacity` characters of result, and ".avi" for a
// name typed without an ending. Each dialog adds its own flags and texts. The settings point into
// the object, which therefore stays where it was made.
class TFileDialog {
public:
    TFileDialog(HWND owner, const TTextCatalogue& texts, DWORD capacity);
    TFileDialog(const TFileDialog&) = delete;
    TFileDialog& operator=(const TFileDialog&) = delete;

    // What GetOpenFileNameW or GetSaveFileNameW takes.
    OPENFILENAMEW& Settings() { return Dialog; }
    // What the dialog gave once it has returned: the path or paths chosen.
    const wchar_t* Result() const { return Chosen.data(); }

private:
    std::vector<wchar_t> Chosen;
    std::wstring Filters;
    std::wstring DefaultSuffix;
    OPENFILENAMEW Dialog{};
};

} // namespace fourmend
