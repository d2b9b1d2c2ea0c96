// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowQueries.h"

#include "Handles.h"

#include <algorithm>

namespace fourmend::testing {

namespace {

// Finds a program's windows from outside, waits for its boxes, reads texts, places and pixels, and
// clicks buttons. A search travels through EnumWindows as a TWindowSearch: OwnedWindows fills it,
// and NoteWindow tests each window against it and collects the matches. ShownBox narrows these to
// a single dialog, and WaitForBox repeats that until one appears. Nothing is kept between calls.
struct TWindowSearch {
    DWORD ProcessId;
    const wchar_t* ClassName;
    HWND Owner;
    bool ShownOnly;
    std::vector<HWND> Found;
};

// Returns TRUE for windows that do not match too, since FALSE would end the enumeration. A null
// Owner matches only windows without an owner.
BOOL CALLBACK NoteWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<TWindowSearch*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == search.ProcessId && (!search.ShownOnly || ::IsWindowVisible(window)) &&
        ClassOf(window) == search.ClassName && ::GetWindow(window, GW_OWNER) == search.Owner) {
        search.Found.push_back(window);
    }
    return TRUE;
}

} // namespace

std::vector<HWND> OwnedWindows(DWORD processId, HWND owner, const wchar_t* className,
                               bool shownOnly) {
    TWindowSearch search{processId, className, owner, shownOnly, {}};
    ::EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Gives a box only if exactly one is left once `previous` is taken out; none or two give null.
// Passing the box just answered keeps it from being taken for its successor while it is still
// shown.
HWND ShownBox(DWORD processId, HWND owner, HWND previous) {
    auto boxes = OwnedWindows(processId, owner, L"#32770");
    std::erase(boxes, previous);
    return boxes.size() == 1 ? boxes.front() : nullptr;
}

// The result is null if the wait ends without a single box.
HWND WaitForBox(DWORD processId, HWND owner, HWND previous) {
    HWND box = nullptr;
    WaitUntil([&] {
        box = ShownBox(processId, owner, previous);
        return box != nullptr;
    });
    return box;
}

// Sends the messages itself because GetWindowText cannot read a control in another process, and
// with a timeout so that a hung program does not block the test.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    // WM_GETTEXT counts the terminator in the buffer size but not in its result: "OK" needs 3
    // characters and reports 2, to which the text is then cut.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// A RECT is laid out as two POINTs, so both corners are mapped from the screen to the parent in
// one call.
RECT PlaceIn(HWND window, HWND parent) {
    RECT place{};
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Lists direct children only, in Z order from the top.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

TPixels PixelsOf(HDC dc, int left, int top, int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so pixel (x, y) is at y * width + x: with width
    // 10, (3, 2) is number 23.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const TMemoryDc memory(::CreateCompatibleDC(dc));
    const TGdiObject<HBITMAP> copy(
        ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        const TSelectedObject selected(memory.get(), copy.get());
        ::BitBlt(memory.get(), 0, 0, width, height, dc, left, top, SRCCOPY);
    }
    TPixels pixels{width, height, {}};
    const auto* read = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < width * height; ++i) {
        // RGBQUAD holds blue first and COLORREF red, so the channels are reordered.
        pixels.Colours.push_back(RGB(read[i].rgbRed, read[i].rgbGreen, read[i].rgbBlue));
    }
    return pixels;
}

// Reads the screen at the window's place, so anything lying over the window is in the pixels too.
TPixels PixelsShownBy(HWND window) {
    RECT place{};
    ::GetWindowRect(window, &place);
    const TWindowDc screen;
    return PixelsOf(screen.Get(), place.left, place.top, place.right - place.left,
                    place.bottom - place.top);
}

std::set<COLORREF> ColoursShownBy(HWND window) {
    const TPixels pixels = PixelsShownBy(window);
    return {pixels.Colours.begin(), pixels.Colours.end()};
}

// Unlike OwnedWindows, this looks across all processes and ignores owners.
std::vector<HWND> FourmendWindows() {
    std::vector<HWND> windows;
    ::EnumWindows(
        [](HWND window, LPARAM found) {
            if (ClassOf(window) == L"TForm1" && ::IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Posted, because a sent click that opens a modal box would not return until that box closed, and
// the test could not answer it.
void Click(HWND button) {
    ::PostMessageW(button, BM_CLICK, 0, 0);
}

} // namespace fourmend::testing
