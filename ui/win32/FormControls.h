// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FormTable.h"

#include <windows.h>

#include <array>
#include <cstddef>

namespace fourmend {

// The controls' identifiers, which their notifications carry, in the order of FormControls. They
// stay clear of IDOK and IDCANCEL, which the keyboard handling sends for Enter and Esc.
enum TControlId : int {
    ciButton1 = 101,
    ciButton2,
    ciRadioButton1,
    ciRadioButton2,
    ciCheckBox1,
    ciCheckBox2,
    ciBitBtn1,
};
static_assert(ciBitBtn1 - ciButton1 == fcBitBtn1);

inline TControlId ControlId(std::size_t index) {
    return static_cast<TControlId>(ciButton1 + static_cast<int>(index));
}

// How the keyboard moves through the controls, in the order of FormControls. Each group that the
// arrow keys move within starts with WS_GROUP; of the two radio buttons only the checked one is a
// tab stop.
inline constexpr std::array<DWORD, FormControls.size()> KeyboardStyles = {
    WS_TABSTOP | WS_GROUP, // Button1
    WS_TABSTOP,            // Button2
    WS_TABSTOP | WS_GROUP, // RadioButton1
    0,                     // RadioButton2
    WS_TABSTOP | WS_GROUP, // CheckBox1
    WS_TABSTOP,            // CheckBox2
    WS_TABSTOP,            // BitBtn1
};

// The button style of the control at `index` of FormControls: its kind, its start state and its
// keyboard style. A control that shows a picture alone keeps its caption as its name for screen
// readers.
inline DWORD ControlStyle(std::size_t index) {
    const TFormControl& control = FormControls[index];
    DWORD style = KeyboardStyles[index];
    switch (control.Kind) {
    case TControlKind::PushButton:
        style |= BS_PUSHBUTTON;
        break;
    case TControlKind::RadioButton:
        style |= BS_AUTORADIOBUTTON;
        break;
    case TControlKind::CheckBox:
        style |= BS_AUTOCHECKBOX;
        break;
    }
    if (control.PictureOnly) {
        style |= BS_BITMAP;
    }
    if (!control.Enabled) {
        style |= WS_DISABLED;
    }
    return style;
}

} // namespace fourmend
