// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <cstddef>

namespace fourmend::testing {

// Memory in another process, for messages whose parameters point at memory of the receiver.
class TRemoteMemory {
public:
    TRemoteMemory(HANDLE process, std::size_t size);
    TRemoteMemory(const TRemoteMemory&) = delete;
    TRemoteMemory& operator=(const TRemoteMemory&) = delete;
    ~TRemoteMemory();

    LPARAM Parameter(std::size_t offset = 0) const {
        return reinterpret_cast<LPARAM>(static_cast<char*>(Memory) + offset);
    }
    void Write(const void* data, std::size_t size, std::size_t offset = 0);
    void Read(void* data, std::size_t size, std::size_t offset = 0) const;

private:
    HANDLE Process;
    void* Memory;
};

} // namespace fourmend::testing
