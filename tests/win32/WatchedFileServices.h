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
    TFileResult<TFileTime> GetLastWriteTime(const std::string& path) override;
    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override;
    TFileResult<TFileInfo> GetInfo(TFileHandle file) override;
    TFileStatus SetAttributes(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ClearReadOnly(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override;
    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus SetLastWriteTime(TFileHandle file, const TFileTime& time) override;
    TFileStatus Close(TFileHandle file) override;

private:
    void Note();

    TFileServices& Real;
};

} // namespace fourmend::testing
