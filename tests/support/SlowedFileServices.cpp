// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SlowedFileServices.h"

#include <thread>

namespace fourmend::testing {

void TSlowedFileServices::HoldWrite(int number) {
    const std::lock_guard guard(Lock);
    HeldWrite = number;
}

bool TSlowedFileServices::Holding() const {
    const std::lock_guard guard(Lock);
    return Waiting;
}

void TSlowedFileServices::Release() {
    {
        const std::lock_guard guard(Lock);
        HeldWrite = 0;
    }
    Released.notify_all();
}

void TSlowedFileServices::Wait() const {
    std::this_thread::sleep_for(Pause);
}

TFileResult<TFileAttributes> TSlowedFileServices::GetAttributes(const std::string& path) {
    Wait();
    return Real.GetAttributes(path);
}

TFileStatus TSlowedFileServices::SetAttributes(TFileHandle file,
                                               const TFileAttributes& attributes) {
    Wait();
    return Real.SetAttributes(file, attributes);
}

TFileStatus TSlowedFileServices::ClearReadOnly(TFileHandle file,
                                               const TFileAttributes& attributes) {
    Wait();
    return Real.ClearReadOnly(file, attributes);
}

TFileResult<TFileHandle> TSlowedFileServices::Open(const std::string& path, TOpenAccess access) {
    Wait();
    return Real.Open(path, access);
}

TFileResult<TFileInfo> TSlowedFileServices::GetInfo(TFileHandle file) {
    Wait();
    return Real.GetInfo(file);
}

TFileStatus TSlowedFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                        std::span<std::uint8_t> buffer) {
    Wait();
    return Real.ReadAt(file, offset, buffer);
}

TFileStatus TSlowedFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                         std::span<const std::uint8_t> bytes) {
    Wait();
    std::unique_lock guard(Lock);
    if (++Writes == HeldWrite) {
        Waiting = true;
        Released.wait(guard, [this] { return HeldWrite == 0; });
        Waiting = false;
    }
    guard.unlock();
    return Real.WriteAt(file, offset, bytes);
}

TFileStatus TSlowedFileServices::Close(TFileHandle file) {
    Wait();
    return Real.Close(file);
}

TFileResult<TFileTime> TSlowedFileServices::GetLastWriteTime(const std::string& path) {
    Wait();
    return Real.GetLastWriteTime(path);
}

TFileStatus TSlowedFileServices::SetLastWriteTime(TFileHandle file, const TFileTime& time) {
    Wait();
    return Real.SetLastWriteTime(file, time);
}

} // namespace fourmend::testing
