// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <windows.h>

namespace fourmend::testing {

// Passes every call on to other file services and notes, at each, whether the window was
// disabled and the busy cursor showed, as they should while a command works.
class TWatchedFileServices final : public TFileServices {
public:
    explicit TWatchedFileServices(TFileServices& real) : Real(real) {}

    HWND Window = nullptr;
    int Calls = 0;
    int CallsWhileNotBusy = 0;

    TFileResult<TFileAttributes> GetAttributes(const std::string& path) override;
    TFileStatus SetAttributes(const std::string& path, const TFileAttributes& attributes) override;
    TFileStatus ClearReadOnly(const std::string& path, const TFileAttributes& attributes) override;
    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override;
    TFileResult<std::uint64_t> GetSize(TFileHandle file) override;
    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override;
    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus Close(TFileHandle file) override;
    TFileResult<TFileTime> GetLastWriteTime(const std::string& path) override;
    TFileStatus SetLastWriteTime(const std::string& path, const TFileTime& time) override;

private:
    void Note();

    TFileServices& Real;
};

} // namespace fourmend::testing
