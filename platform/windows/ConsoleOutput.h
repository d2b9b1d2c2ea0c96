// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <streambuf>
#include <string>
#include <windows.h>

namespace fourmend {

// A standard output or error handle of a console program, for UTF-8 text. A console is given
// the text as Unicode, so that every character shows whatever its code page; a file or pipe is
// given the UTF-8 bytes unchanged.
class TConsoleStreamBuffer final : public std::streambuf {
public:
    // `standardHandle` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit TConsoleStreamBuffer(DWORD standardHandle);
    TConsoleStreamBuffer(const TConsoleStreamBuffer&) = delete;
    TConsoleStreamBuffer& operator=(const TConsoleStreamBuffer&) = delete;
    ~TConsoleStreamBuffer() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Flush();
    // Gives the console the complete characters of Unwritten, or with `all` every byte.
    bool WriteToConsole(bool all);
    bool WriteBytes(const char* bytes, std::size_t count);

    HANDLE Handle;
    bool Console;
    std::array<char, 4096> Buffer{};
    // What the console has not been given yet: the buffered text, less the start of a
    // character whose remaining bytes are still to come.
    std::string Unwritten;
};

} // namespace fourmend
