// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteMemory.h"

#include <stdexcept>
#include <string>

namespace fourmend::testing {

// Commits a block in another process, copies bytes to and from offsets within it, and releases it
// on destruction. The process handle is borrowed: it must stay open for as long as the object
// lives, and closing it is left to the caller.
TRemoteMemory::TRemoteMemory(HANDLE process, std::size_t size)
    : Process(process),
      Memory(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
    if (Memory == nullptr) {
        throw std::runtime_error("cannot reserve memory in the program: Windows error " +
                                 std::to_string(::GetLastError()));
    }
}

// MEM_RELEASE takes size 0 and gives back the whole reservation.
TRemoteMemory::~TRemoteMemory() {
    ::VirtualFreeEx(Process, Memory, 0, MEM_RELEASE);
}

void TRemoteMemory::Write(const void* data, std::size_t size, std::size_t offset) {
    ::WriteProcessMemory(Process, static_cast<char*>(Memory) + offset, data, size, nullptr);
}

void TRemoteMemory::Read(void* data, std::size_t size, std::size_t offset) const {
    ::ReadProcessMemory(Process, static_cast<const char*>(Memory) + offset, data, size, nullptr);
}

} // namespace fourmend::testing
