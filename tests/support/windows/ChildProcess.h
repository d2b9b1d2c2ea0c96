// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace fourmend::testing {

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
