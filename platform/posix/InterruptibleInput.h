// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"

#include <array>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace fourmend {

// The input of a file descriptor (standard input, a pipe) whose reading ends, as at the end of
// the input, within a tenth of a second of an interruption being requested, however long the
// writer takes to send more. A failed read ends it too, with errno saying why.
class TInterruptibleInputBuffer final : public std::streambuf {
public:
    TInterruptibleInputBuffer(int descriptor, const TInterruption& interruption);

protected:
    int_type underflow() override;

private:
    // Waits until the descriptor can be read without blocking; false once interrupted.
    bool AwaitInput() const;

    int Descriptor;
    const TInterruption& Interruption;
    std::array<char, 64 * 1024> Buffer{};
};

// A file opened by name and read as standard input is, through TInterruptibleInputBuffer; the
// descriptor is closed with it.
class TInterruptibleFileInput final : public std::istream {
public:
    TInterruptibleFileInput(int descriptor, const TInterruption& interruption);
    TInterruptibleFileInput(const TInterruptibleFileInput&) = delete;
    TInterruptibleFileInput& operator=(const TInterruptibleFileInput&) = delete;
    ~TInterruptibleFileInput() override;

private:
    int Descriptor;
    TInterruptibleInputBuffer Input;
};

// Opens the file at `path` for reading as an interruptible input, or gives none, with errno
// saying why. The open does not wait for a writer, so that a named pipe that has none yet
// (`--files-from FIFO`) opens at once and the wait for its writer is one an interruption ends.
std::unique_ptr<std::istream> OpenInterruptibleInput(const std::string& path,
                                                     const TInterruption& interruption);

} // namespace fourmend
