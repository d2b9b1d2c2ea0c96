// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <utility>
#include <windows.h>

namespace fourmend {

// Owns a kernel handle and closes it when it goes, for handles whose close cannot be reported.
class TOwnedHandle {
public:
    explicit TOwnedHandle(HANDLE handle) : Handle(handle) {}
    TOwnedHandle(TOwnedHandle&& other) noexcept
        : Handle(std::exchange(other.Handle, INVALID_HANDLE_VALUE)) {}
    TOwnedHandle(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(TOwnedHandle&&) = delete;
    ~TOwnedHandle() {
        if (Valid()) {
            ::CloseHandle(Handle);
        }
    }

    bool Valid() const { return Handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return Handle; }

private:
    HANDLE Handle;
};

} // namespace fourmend
