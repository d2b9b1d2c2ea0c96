// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundWork.h"
#include "TaskbarProgress.h"
#include "TextCatalogue.h"

#include <windows.h>

#include <functional>

namespace fourmend {

// The box that a long run shows over the window, without a loop of its own: the window's loop
// gives it its keys. It shows "File N of M", the name of the file at hand, a bar and Cancel, or
// while a selection's folders are looked in "Looking in folders... N files found" over a moving
// bar, or while a set is joined "Joining piece N of M", the piece's name and a bar of the bytes
// written; Esc and the close box act as Cancel, which calls `onCancel` once and disables the button
// while the file at hand is finished. The window's taskbar button shows the same progress while the
// box is there.
class TProgressBox {
public:
    // Its texts are those of `texts`, which must outlive it.
    TProgressBox(HWND owner, HINSTANCE instance, const TTextCatalogue& texts,
                 TTaskbarProgress& taskbar, std::function<void()> onCancel);
    TProgressBox(const TProgressBox&) = delete;
    TProgressBox& operator=(const TProgressBox&) = delete;
    ~TProgressBox();

    HWND Handle() const { return Box; }
    void ShowProgress(const TRunProgress& progress);

private:
    static INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    void Cancel();

    HWND Owner;
    const TTextCatalogue& Texts;
    std::function<void()> OnCancel;
    TTaskbarProgress& Taskbar;
    HWND Box = nullptr;
};

} // namespace fourmend
