// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConsoleInterruption.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace fourmend {

namespace {

// The console calls its handler on a thread of its own and without any context, so the request
// is kept where both that thread and the run can reach it.
std::atomic<int> RequestedSignal{0};

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        RequestedSignal.store(SIGINT);
        return TRUE;
    case CTRL_BREAK_EVENT:
        RequestedSignal.store(SIGBREAK);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        RequestedSignal.store(SIGTERM);
        // Windows ends the program as soon as this returns; until then (a few seconds at most)
        // the run can finish its file, and the program ends by itself when it returns from main.
        ::Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

TConsoleInterruption::TConsoleInterruption() {
    RequestedSignal.store(0);
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

TConsoleInterruption::~TConsoleInterruption() {
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

std::optional<int> TConsoleInterruption::Requested() const {
    const int signal = RequestedSignal.load();
    if (signal == 0) {
        return std::nullopt;
    }
    return signal;
}

} // namespace fourmend
