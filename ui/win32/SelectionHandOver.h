// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "OwnedHandle.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace fourmend {

// Explorer starts a context-menu verb's command once for each chosen file, all at about the same
// moment, however many they are and however loaded the machine is. So that they make one window,
// the first program to start takes the files of those started after it, for as long as its window
// lives; a program started with files while it lives hands them over and ends.
class TSelectionHandOver {
public:
    // Takes the files handed over and gives each batch to `receive`, which says whether the
    // window took them (it does not once it is closing). An object whose `Collecting()` is false
    // takes nothing: another program is collecting.
    TSelectionHandOver(HINSTANCE instance, std::function<bool(std::vector<std::string>)> receive);
    TSelectionHandOver(const TSelectionHandOver&) = delete;
    TSelectionHandOver& operator=(const TSelectionHandOver&) = delete;
    ~TSelectionHandOver();

    bool Collecting() const { return Window != nullptr; }

    // Hands `files` to the program collecting them; false when none took them, and then this
    // program shows them itself.
    static bool HandOver(const std::vector<std::string>& files);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Stop();

    HINSTANCE Instance;
    std::function<bool(std::vector<std::string>)> Receive;
    // A named block of shared memory that holds the collecting window's handle: whoever makes it
    // collects. Programs find the window by it rather than by its class, which Wine does not
    // always show to a program started while its desktop is still being made.
    TOwnedHandle Claim;
    volatile LONG64* Shared = nullptr;
    HWND Window = nullptr;
};

} // namespace fourmend
