// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "WindowQueries.h"

#include <windows.h>

#include <string>
#include <vector>

namespace fourmend::testing {

// fourmend.exe started with `files` on its command line in `folder`, and its window once shown.
// The program is closed again, and ended if it does not close.
class TRunningWindow {
public:
    explicit TRunningWindow(const std::vector<std::string>& files = {},
                            const std::string& folder = {});
    TRunningWindow(const TRunningWindow&) = delete;
    TRunningWindow& operator=(const TRunningWindow&) = delete;
    ~TRunningWindow();

    HWND Main() const { return Window; }
    HANDLE Process() const { return Information.hProcess; }
    DWORD Thread() const { return Information.dwThreadId; }

    std::vector<HWND> OwnedWindows(const wchar_t* className, bool shownOnly = true) const {
        return testing::OwnedWindows(Information.dwProcessId, Window, className, shownOnly);
    }
    HWND WaitForBox(HWND previous = nullptr) const {
        return testing::WaitForBox(Information.dwProcessId, Window, previous);
    }
    // Waits until no box is shown over the main window and the window takes input again.
    bool WaitUntilIdle() const;

private:
    PROCESS_INFORMATION Information{};
    HWND Window = nullptr;
};

} // namespace fourmend::testing
