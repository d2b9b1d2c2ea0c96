// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fourmend::testing {

// Starts a program as CreateProcessW does. Wine now and then fails to start one of many programs
// started at about the same moment (ERROR_INTERNAL_ERROR), which Windows does not, so a start
// that fails is tried again a few times. Returns 0, or the last try's Windows error.
DWORD StartProcess(std::wstring& commandLine, bool inheritHandles, DWORD flags,
                   STARTUPINFOW& startup, PROCESS_INFORMATION& process);

struct TChildResult {
    unsigned long ExitCode = 0;
    std::string Out;
    std::string Err;
};

// Runs a program with the UTF-8 arguments given (the first names the program), its standard
// output and error each going to a pipe and its standard input empty, and collects what it
// wrote.
TChildResult RunChild(const std::vector<std::string>& arguments);

// A file held open by another process (hold_file.exe) for as long as this object lives: for
// reading, shared for reading and writing or not at all.
class THeldByOtherProcess {
public:
    THeldByOtherProcess(const std::string& path, bool shareReadWrite);
    THeldByOtherProcess(const THeldByOtherProcess&) = delete;
    THeldByOtherProcess& operator=(const THeldByOtherProcess&) = delete;
    ~THeldByOtherProcess();

private:
    void* Input = nullptr;
    void* Process = nullptr;
};

} // namespace fourmend::testing
