// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <array>
#include <cstddef>

namespace fourmend {

// What a control of the window is, whatever draws it.
enum class TControlKind { PushButton, RadioButton, CheckBox };

// One control of the window as both windows build it: its name, its kind and state at start, its
// place in client pixels at 96 DPI, its caption and its hint, in English: the window shows them in
// the user's language.
struct TFormControl {
    const char* Name;
    TControlKind Kind;
    int Left;
    int Top;
    int Width;
    int Height;
    const char* Caption;
    const char* Hint;
    bool Enabled = true;
    bool Checked = false;
    // The caption names the control for screen readers only; it shows a picture instead.
    bool PictureOnly = false;
};

// The window's client area at 96 DPI.
inline constexpr int FormClientWidth = 169;
inline constexpr int FormClientHeight = 153;

// The places of the controls in FormControls, which is in tab order.
enum TFormControlIndex : std::size_t {
    fcButton1,
    fcButton2,
    fcRadioButton1,
    fcRadioButton2,
    fcCheckBox1,
    fcCheckBox2,
    fcBitBtn1,
};

inline constexpr std::array<TFormControl, 7> FormControls = {{
    // Opens the file dialog; what is chosen there becomes the selection.
    {"Button1", TControlKind::PushButton, 8, 8, 153, 25, N_("Open DivX-Files"),
     N_("Opens a dialog box to select DivXMPG4-files (DivX-Low/DIV3) to set to equal video "
        "format")},
    // Runs the batch over the selection; enabled once there is one.
    {"Button2", TControlKind::PushButton, 8, 40, 153, 25, N_("Make DivX-Files equal"),
     N_("Sets selected files to equal video mode (select mode below)"), false},
    // The code to write: 'DIV3'...
    {"RadioButton1", TControlKind::RadioButton, 8, 72, 153, 17, N_("make 'captured' files"),
     N_("Writes 'DIV3' at position $70 which indicates the file to be a 'directly captured' one"),
     true, true},
    // ... or 'div3'.
    {"RadioButton2", TControlKind::RadioButton, 8, 88, 153, 17, N_("make 'new compressed' files"),
     N_("Writes 'div3' at position $70 which indicates the file to be a 'new compressed' one")},
    // Gives each rewritten file its date back.
    {"CheckBox1", TControlKind::CheckBox, 8, 112, 129, 17, N_("keep file date"),
     N_("Keeps the file date instead of changing it to the actual moment")},
    // Rewrites read-only files too, and makes them read-only again.
    {"CheckBox2", TControlKind::CheckBox, 8, 128, 129, 17, N_("process read-only files"),
     N_("Allows processing files with attribute 'read-only'")},
    // Shows the About box.
    {"BitBtn1", TControlKind::PushButton, 136, 120, 25, 25, N_("About Fourmend"),
     N_("About Fourmend"), true, false, true},
}};

// One entry of the open-file dialog's type list: what it shows, "Name (Pattern)" with its name in
// the user's language, and the names it lists.
struct TFileFilter {
    const char* Name;
    const char* Pattern;
};

// Each platform's way of saying "every file".
#ifdef _WIN32
inline constexpr const char* AllFilesPattern = "*.*";
#else
inline constexpr const char* AllFilesPattern = "*";
#endif

// The open-file dialog's type list, the recordings first, and the ending a typed name gets.
inline constexpr std::array<TFileFilter, 2> OpenDialogFilters = {{
    {N_("DivXMPG4 (DivX-Low/DIV3) video file"), "*.avi"},
    {N_("All files"), AllFilesPattern},
}};
inline constexpr const char* OpenDialogDefaultSuffix = "avi";

} // namespace fourmend
