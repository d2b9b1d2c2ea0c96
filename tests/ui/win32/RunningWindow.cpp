// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RunningWindow.h"

#include "WideText.h"

#include <stdexcept>

namespace fourmend::testing {

namespace {

// A Windows path cannot hold a quote, and a file's path does not end in a backslash, so quotes
// around it are all the command-line parser needs.
std::wstring Quoted(const std::string& path) {
    return L"\"" + WideShowingInvalid(path) + L"\"";
}

} // namespace

// Returns only once a visible TForm1 window without an owner is found, and throws otherwise. A
// constructor that throws gets no destructor call, so the path without a window ends the process
// and closes both handles itself.
TRunningWindow::TRunningWindow(const std::vector<std::string>& files, const std::string& folder) {
    std::wstring commandLine = Quoted(FOURMEND_WINDOW_PATH);
    for (const std::string& file : files) {
        commandLine += L" " + Quoted(file);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    const std::wstring currentFolder = WideShowingInvalid(folder);
    // CreateProcessW may write into the command line, so it is given the string's own buffer. A
    // null folder starts the program in the folder of the test.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : currentFolder.c_str(), &startup,
                          &Information)) {
        throw std::runtime_error("cannot start " + std::string(FOURMEND_WINDOW_PATH) +
                                 ": Windows error " + std::to_string(::GetLastError()));
    }
    WaitUntil([this] {
        const auto shown = testing::OwnedWindows(Information.dwProcessId, nullptr, L"TForm1");
        Window = shown.empty() ? nullptr : shown.front();
        return Window != nullptr;
    });
    if (Window == nullptr) {
        ::TerminateProcess(Information.hProcess, 1);
        ::CloseHandle(Information.hThread);
        ::CloseHandle(Information.hProcess);
        throw std::runtime_error("fourmend.exe showed no window");
    }
}

// WM_CLOSE is posted, so a busy program cannot hold up the test before the timed wait.
// TerminateProcess returns before the process has ended, hence the second wait.
TRunningWindow::~TRunningWindow() {
    ::PostMessageW(Window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(Information.hProcess, 10000) != WAIT_OBJECT_0) {
        ::TerminateProcess(Information.hProcess, 1);
        ::WaitForSingleObject(Information.hProcess, 10000);
    }
    ::CloseHandle(Information.hThread);
    ::CloseHandle(Information.hProcess);
}

// Dialog boxes have the class #32770, and a modal one disables its owner. Both conditions are
// checked, since a window can still be disabled when no box is shown.
bool TRunningWindow::WaitUntilIdle() const {
    return WaitUntil(
        [this] { return OwnedWindows(L"#32770").empty() && ::IsWindowEnabled(Window); });
}

} // namespace fourmend::testing
