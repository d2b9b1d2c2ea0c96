// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DpiFunctions.h"

#include "Handles.h"

namespace fourmend {

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Looked up rather than imported, so that the program still starts where they are missing.
template <typename TFunction> TFunction User32Function(const char* name) {
    // No reference is added to the module, so there is nothing to release. A null result, for the
    // library or the function, tells the caller to use its fallback.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr
               ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

} // namespace

UINT ScreenDpi() {
    const TWindowDc screen;
    // Without a screen context the value is 0, which the next line turns into the default of 96.
    const int dpi = screen.Get() != nullptr ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void AdjustFrameForScreenDpi(RECT& rect, DWORD style, DWORD exStyle) {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

UINT DpiOfWindow(HWND window) {
    // Looked up on the first call only; a null result is kept too, so older Windows is not asked
    // again.
    static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    return getDpiForWindow != nullptr ? getDpiForWindow(window) : ScreenDpi();
}

void AdjustFrameForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        User32Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr) {
        // FALSE says that the window has no menu bar, whose height would otherwise be added; the
        // fallback passes the same.
        adjustForDpi(&rect, style, FALSE, exStyle, dpi);
    } else {
        AdjustFrameForScreenDpi(rect, style, exStyle);
    }
}

} // namespace fourmend
