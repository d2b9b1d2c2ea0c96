// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

namespace fourmend {

// The DPI of the monitor a window is on. Windows before 10 (version 1607) cannot tell it per
// window; there the screen's DPI, which the whole desktop uses, serves.
UINT DpiOfWindow(HWND window);

// Grows a client rectangle to the window rectangle that holds it at `dpi`. Windows before 10
// (version 1607) measure frames at the screen's DPI only, which there is every window's.
void AdjustFrameForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// What stands in for the two on those older Windows; the functions above use them there.
UINT ScreenDpi();
void AdjustFrameForScreenDpi(RECT& rect, DWORD style, DWORD exStyle);

} // namespace fourmend
