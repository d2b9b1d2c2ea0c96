// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <cstddef>
#include <shobjidl.h>

namespace fourmend {

// The progress a window's taskbar button shows. Where the shell has no such button (before
// Windows 7, or without a taskbar), nothing is shown. It keeps the thread's COM apartment and the
// shell's object for as long as it lives, so that the window makes them once, not once a run.
class TTaskbarProgress {
public:
    explicit TTaskbarProgress(HWND window);
    TTaskbarProgress(const TTaskbarProgress&) = delete;
    TTaskbarProgress& operator=(const TTaskbarProgress&) = delete;
    ~TTaskbarProgress();

    void Show(std::size_t done, std::size_t total);
    // The button shows that work goes on, without how far it has come.
    void ShowWorking();
    // The button shows no progress again.
    void Clear();

private:
    HWND Window;
    bool ComStarted = false;
    ITaskbarList3* Taskbar = nullptr;
};

} // namespace fourmend
