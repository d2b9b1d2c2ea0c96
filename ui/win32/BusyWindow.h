// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

namespace fourmend {

// While a command works: the window is disabled, so that no other command can start, and the
// cursor shows that the program is busy. Both end with this object, however the command ends;
// keyboard focus goes back to where it was.
class TBusyWindow {
public:
    // `busy` is the window's own flag, which its WM_SETCURSOR handling reads.
    TBusyWindow(HWND window, bool& busy);
    TBusyWindow(const TBusyWindow&) = delete;
    TBusyWindow& operator=(const TBusyWindow&) = delete;
    ~TBusyWindow();

    static HCURSOR BusyCursor() { return LoadCursorW(nullptr, IDC_WAIT); }

private:
    HWND Window;
    bool& Busy;
    HWND Focus;
    HCURSOR PreviousCursor;
};

} // namespace fourmend
