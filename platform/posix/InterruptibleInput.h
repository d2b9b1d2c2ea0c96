// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"

#include <array>
#include <streambuf>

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

} // namespace fourmend
