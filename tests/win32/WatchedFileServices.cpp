// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WatchedFileServices.h"

namespace fourmend::testing {

void TWatchedFileServices::Note() {
    ++Calls;
    // The cursor shown on the screen: a run calls from a thread of its own, whose GetCursor()
    // knows nothing of the window's.
    CURSORINFO shown{};
    shown.cbSize = sizeof shown;
    ::GetCursorInfo(&shown);
    if (::IsWindowEnabled(Window) || shown.hCursor != ::LoadCursorW(nullptr, IDC_WAIT)) {
        ++CallsWhileNotBusy;
    }
}

TFileResult<TFileAttributes> TWatchedFileServices::GetAttributes(const std::string& path) {
    Note();
    return Real.GetAttributes(path);
}

TFileStatus TWatchedFileServices::SetAttributes(const std::string& path,
                                                const TFileAttributes& attributes) {
    Note();
    return Real.SetAttributes(path, attributes);
}

TFileStatus TWatchedFileServices::ClearReadOnly(const std::string& path,
                                                const TFileAttributes& attributes) {
    Note();
    return Real.ClearReadOnly(path, attributes);
}

TFileResult<TFileHandle> TWatchedFileServices::Open(const std::string& path, TOpenAccess access) {
    Note();
    return Real.Open(path, access);
}

TFileResult<std::uint64_t> TWatchedFileServices::GetSize(TFileHandle file) {
    Note();
    return Real.GetSize(file);
}

TFileStatus TWatchedFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                         std::span<std::uint8_t> buffer) {
    Note();
    return Real.ReadAt(file, offset, buffer);
}

TFileStatus TWatchedFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                          std::span<const std::uint8_t> bytes) {
    Note();
    return Real.WriteAt(file, offset, bytes);
}

TFileStatus TWatchedFileServices::Close(TFileHandle file) {
    Note();
    return Real.Close(file);
}

TFileResult<TFileTime> TWatchedFileServices::GetLastWriteTime(const std::string& path) {
    Note();
    return Real.GetLastWriteTime(path);
}

TFileStatus TWatchedFileServices::SetLastWriteTime(const std::string& path, const TFileTime& time) {
    Note();
    return Real.SetLastWriteTime(path, time);
}

} // namespace fourmend::testing
