// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskbarProgress.h"

namespace fourmend {

// Joins COM and fetches the shell's taskbar object once, then forwards each progress call to it
// for one window. `Taskbar` stays null when a step fails, which turns the later calls into no-ops.
TTaskbarProgress::TTaskbarProgress(HWND window) : Window(window) {
    // The window's thread is a single-threaded apartment, as the shell's dialogs want it.
    ComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    void* taskbar = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList3, &taskbar))) {
        Taskbar = static_cast<ITaskbarList3*>(taskbar);
        if (FAILED(Taskbar->HrInit())) {
            Taskbar->Release();
            Taskbar = nullptr;
        }
    }
}

TTaskbarProgress::~TTaskbarProgress() {
    if (Taskbar != nullptr) {
        // Released before COM is left, as the object belongs to the apartment.
        Taskbar->Release();
    }
    // CoInitializeEx also succeeds on a thread already in such an apartment, and each success
    // needs its own CoUninitialize; a failure needs none.
    if (ComStarted) {
        CoUninitialize();
    }
}

void TTaskbarProgress::Clear() {
    if (Taskbar != nullptr) {
        Taskbar->SetProgressState(Window, TBPF_NOPROGRESS);
    }
}

void TTaskbarProgress::ShowWorking() {
    if (Taskbar != nullptr) {
        Taskbar->SetProgressState(Window, TBPF_INDETERMINATE);
    }
}

void TTaskbarProgress::Show(std::size_t done, std::size_t total) {
    if (Taskbar != nullptr) {
        Taskbar->SetProgressValue(Window, done, total);
    }
}

} // namespace fourmend
