// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace fourmend::testing {

// Polls `condition` until it holds or `limit` has passed; says whether it held.
template <typename TCondition>
bool WaitUntil(TCondition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        ::Sleep(20);
    }
    return true;
}

// A window's text, asked of the window itself, so that it works across processes and for edit
// controls too.
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// A window's rectangle in the client coordinates of `parent`.
RECT PlaceIn(HWND window, HWND parent);
// The child windows of `parent` in their order, which is the order the Tab key visits them in.
std::vector<HWND> ChildrenOf(HWND parent);
// Pixels, row by row from the top.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<COLORREF> Colours;

    COLORREF At(int x, int y) const {
        return Colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                       static_cast<std::size_t>(x)];
    }
};
// The pixels of a rectangle of a device context.
TPixels PixelsOf(HDC dc, int left, int top, int width, int height);
// The pixels the screen shows where `window` is, and the colours among them.
TPixels PixelsShownBy(HWND window);
std::set<COLORREF> ColoursShownBy(HWND window);

// The windows of a process of `className` that are owned by `owner`, such as the message boxes, the
// report box and the open-file dialog over the main window (shown) and its tooltips (hidden).
std::vector<HWND> OwnedWindows(DWORD processId, HWND owner, const wchar_t* className,
                               bool shownOnly = true);
// The one box (dialog class) shown over `owner`, other than `previous`: now, or once there is one.
HWND ShownBox(DWORD processId, HWND owner, HWND previous = nullptr);
HWND WaitForBox(DWORD processId, HWND owner, HWND previous = nullptr);
// The Fourmend windows shown on the desktop, of whatever process.
std::vector<HWND> FourmendWindows();

// Clicks a button as the mouse would, without waiting for what the click starts.
void Click(HWND button);

} // namespace fourmend::testing
