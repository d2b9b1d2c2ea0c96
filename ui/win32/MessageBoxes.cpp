// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageBoxes.h"

#include "ProgramInfo.h"
#include "WideText.h"

namespace fourmend {

void ShowMessage(HWND owner, const std::string& text) {
    // Both converted strings are temporaries that live until MessageBoxW returns, so their
    // pointers stay valid.
    MessageBoxW(owner, WideShowingInvalid(text).c_str(), WideShowingInvalid(ProgramName).c_str(),
                MB_OK);
}

// With a null owner, as wWinMain passes, the box belongs to no window and disables none.
void ShowErrorBox(HWND owner, const std::string& message) {
    MessageBoxW(owner, WideShowingInvalid(message).c_str(), WideShowingInvalid(ProgramName).c_str(),
                MB_OK | MB_ICONERROR);
}

} // namespace fourmend
