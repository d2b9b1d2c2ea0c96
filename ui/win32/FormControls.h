// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <array>

namespace fourmend {

// The controls' identifiers, which their notifications carry. They stay clear of IDOK and
// IDCANCEL, which the keyboard handling sends for Enter and Esc.
enum TControlId : int {
    ciButton1 = 101,
    ciButton2,
    ciRadioButton1,
    ciRadioButton2,
    ciCheckBox1,
    ciCheckBox2,
    ciBitBtn1,
};

// One control of the window: its kind and start state as a button style, its place in client
// pixels at 96 DPI, its caption and its tooltip.
struct TFormControl {
    TControlId Id;
    DWORD Style;
    int Left;
    int Top;
    int Width;
    int Height;
    const wchar_t* Caption;
    const wchar_t* Hint;
};

// The client area at 96 DPI.
inline constexpr SIZE FormClientSize{169, 153};

// The seven controls in tab order. Each group that the arrow keys move within starts with
// WS_GROUP; of the two radio buttons only the checked one is a tab stop.
inline constexpr std::array<TFormControl, 7> FormControls = {{
    {ciButton1, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 8, 153, 25, L"Open DivX-Files",
     L"Opens a dialog box to select DivXMPG4-files (DivX-Low/DIV3) to set to equal video format"},
    {ciButton2, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 8, 40, 153, 25, L"Make DivX-Files equal",
     L"Sets selected files to equal video mode (select mode below)"},
    {ciRadioButton1, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 8, 72, 153, 17,
     L"make 'captured' files",
     L"Writes 'DIV3' at position $70 which indicates the file to be a 'directly captured' one"},
    {ciRadioButton2, BS_AUTORADIOBUTTON, 8, 88, 153, 17, L"make 'new compressed' files",
     L"Writes 'div3' at position $70 which indicates the file to be a 'new compressed' one"},
    {ciCheckBox1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 8, 112, 129, 17, L"keep file date",
     L"Keeps the file date instead of changing it to the actual moment"},
    {ciCheckBox2, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 128, 129, 17, L"process read-only files",
     L"Allows processing files with attribute 'read-only'"},
    // Its caption names it for screen readers; BS_BITMAP shows the picture alone.
    {ciBitBtn1, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, 136, 120, 25, 25, L"About Fourmend",
     L"About Fourmend"},
}};

} // namespace fourmend
