// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusyWindow.h"

namespace fourmend {

// Focus is read here, before the body disables the window, because disabling can take it away.
TBusyWindow::TBusyWindow(HWND window, bool& busy)
    : Window(window), Busy(busy), Focus(GetFocus()), PreviousCursor(SetCursor(BusyCursor())) {
    Busy = true;
    EnableWindow(Window, FALSE);
}

TBusyWindow::~TBusyWindow() {
    EnableWindow(Window, TRUE);
    Busy = false;
    SetCursor(PreviousCursor);
    // The command may have disabled or destroyed that control, and a disabled one must not get
    // focus.
    if (Focus != nullptr && IsChild(Window, Focus) && IsWindowEnabled(Focus)) {
        SetFocus(Focus);
    }
}

} // namespace fourmend
