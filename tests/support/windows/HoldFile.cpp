// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Holds a file open the way a player or thumbnailer does, in a process of its own:
// hold_file.exe PATH SHARE opens PATH for reading with the sharing SHARE ("none" or
// "read-write"), writes "held" to standard output and keeps the file open until its standard
// input ends.

#include <cstdio>
#include <cwchar>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: hold_file PATH none|read-write\n", stderr);
        return 2;
    }
    const DWORD share =
        std::wcscmp(argv[2], L"read-write") == 0 ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open: error %lu\n", ::GetLastError());
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    DWORD count = 0;
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    while (::ReadFile(input, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    }
    ::CloseHandle(file);
    return 0;
}
