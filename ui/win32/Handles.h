// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <commctrl.h>
#include <memory>
#include <shellapi.h>
#include <type_traits>

namespace fourmend {

struct TGdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};

// A font or bitmap that the window made and deletes again.
template <typename THandle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<THandle>, TGdiObjectDeleter>;

struct TImageListDeleter {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};

using TImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, TImageListDeleter>;

struct TMemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// A device context in memory, for drawing into bitmaps.
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, TMemoryDcDeleter>;

struct TDropDeleter {
    void operator()(HDROP drop) const { DragFinish(drop); }
};

// The files of one drop, released when they have been read.
using TDroppedFiles = std::unique_ptr<std::remove_pointer_t<HDROP>, TDropDeleter>;

struct TLocalMemoryDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// Memory that a Windows call allocated with LocalAlloc for its caller.
template <typename T> using TLocalMemory = std::unique_ptr<T, TLocalMemoryDeleter>;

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
class TSelection {
public:
    TSelection(HDC dc, HGDIOBJ object) : Dc(dc), Previous(SelectObject(dc, object)) {}
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;
    ~TSelection() { SelectObject(Dc, Previous); }

private:
    HDC Dc;
    HGDIOBJ Previous;
};

} // namespace fourmend
