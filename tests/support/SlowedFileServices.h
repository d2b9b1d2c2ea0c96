// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fourmend::testing {

// Passes every call on to other file services after a pause, so that a run over a few files
// lasts as long as one over a slow network share. One write can be held until the test lets it
// go, so that the test can act while the run is in the middle of a file. Calls may come from
// another thread than the test's.
class TSlowedFileServices final : public TFileServices {
public:
    explicit TSlowedFileServices(TFileServices& real) : Real(real) {}

    // The pause before each call; set before a run starts.
    std::chrono::milliseconds Pause{0};

    // Holds the `number`th write (counted from 1) before it is passed on, until Release().
    void HoldWrite(int number);
    // Whether the held write has been reached and waits.
    bool Holding() const;
    void Release();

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
    void Wait() const;

    TFileServices& Real;
    mutable std::mutex Lock;
    std::condition_variable Released;
    int HeldWrite = 0;
    int Writes = 0;
    bool Waiting = false;
};

} // namespace fourmend::testing
