// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WatchedFileServices.h"

namespace fourmend::testing {

// Counts the calls made to the file services and, apart from that, those made while the window
// didn't look busy. Each override notes its call here first and then hands the same arguments to
// the real services, whose result it returns unchanged. A call therefore counts even when the real
// one fails. Window has to be set before the calls whose busy state matters.
void TWatchedFileServices::Note() {
    ++Calls;
    // The cursor shown on the screen: a run calls from a thread of its own, whose GetCursor()
    // knows nothing of the window's.
    CURSORINFO shown{};
    // GetCursorInfo needs the size filled in beforehand and fails without it; hCursor would then
    // stay null and the call count as not busy.
    shown.cbSize = sizeof shown;
    ::GetCursorInfo(&shown);
    // One sign missing is enough, and a call lacking both still counts once. LoadCursorW gives the
    // system's shared wait cursor, so the handles can be compared and nothing has to be freed.
    if (::IsWindowEnabled(Window) || shown.hCursor != ::LoadCursorW(nullptr, IDC_WAIT)) {
        ++CallsWhileNotBusy;
    }
}

TFileResult<TFileAttributes> TWatchedFileServices::GetAttributes(const std::string& path) {
    Note();
    return Real.GetAttributes(path);
}

TFileResult<TFileTime> TWatchedFileServices::GetLastWriteTime(const std::string& path) {
    Note();
    return Real.GetLastWriteTime(path);
}

TFileResult<TFileHandle> TWatchedFileServices::Open(const std::string& path, TOpenAccess access) {
    Note();
    return Real.Open(path, access);
}

TFileResult<TFileInfo> TWatchedFileServices::GetInfo(TFileHandle file) {
    Note();
    return Real.GetInfo(file);
}

TFileStatus TWatchedFileServices::SetAttributes(TFileHandle file,
                                                const TFileAttributes& attributes) {
    Note();
    return Real.SetAttributes(file, attributes);
}

TFileStatus TWatchedFileServices::ClearReadOnly(TFileHandle file,
                                                const TFileAttributes& attributes) {
    Note();
    return Real.ClearReadOnly(file, attributes);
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

TFileStatus TWatchedFileServices::SetLastWriteTime(TFileHandle file, const TFileTime& time) {
    Note();
    return Real.SetLastWriteTime(file, time);
}

} // namespace fourmend::testing
