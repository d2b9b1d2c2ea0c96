// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "OwnedHandle.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace fourmend {

// Owned as every handle is (OwnedHandle.h).

// A font or bitmap that the window made and deletes again.
template <typename THandle> using TGdiObject = TOwned<THandle, ::DeleteObject>;

using TImageList = TOwned<HIMAGELIST, ::ImageList_Destroy>;

// A device context in memory, for drawing into bitmaps.
using TMemoryDc = TOwned<HDC, ::DeleteDC>;

// The files of one drop, released when they have been read.
using TDroppedFiles = TOwned<HDROP, ::DragFinish>;

// Memory that a Windows call allocated with LocalAlloc for its caller.
template <typename T> using TLocalMemory = TOwned<T*, ::LocalFree>;

// The device context of a window, or of the screen when no window is given, released when done.
class TWindowDc {
public:
    explicit TWindowDc(HWND window = nullptr) : Window(window), Dc(GetDC(window)) {}
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    ~TWindowDc() { ReleaseDC(Window, Dc); }

    HDC Get() const { return Dc; }

private:
    HWND Window;
    HDC Dc;
};

// Selects a GDI object into a device context for as long as it lives.
class TSelectedObject {
public:
    TSelectedObject(HDC dc, HGDIOBJ object) : Dc(dc), Previous(SelectObject(dc, object)) {}
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;
    ~TSelectedObject() { SelectObject(Dc, Previous); }

private:
    HDC Dc;
    HGDIOBJ Previous;
};

} // namespace fourmend
