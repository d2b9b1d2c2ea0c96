// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <utility>

namespace fourmend {

// Owns an open file: whatever ends its scope, the handle is closed exactly once.
class TOpenFile {
public:
    TOpenFile(TFileServices& services, TFileHandle handle) : Services(services), Handle(handle) {}
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    ~TOpenFile();

    TFileHandle Get() const { return Handle; }
    // Closes now and reports how the close went; the handle is released either way.
    TFileStatus Close();

private:
    TFileServices& Services;
    TFileHandle Handle;
    bool Open = true;
};

// Owns an open folder: whatever ends its scope, the handle is closed exactly once. Movable, so
// that the folders on the way down a walk can be kept in a vector.
class TOpenFolder {
public:
    TOpenFolder(TFileServices& services, TFolderHandle handle)
        : Services(&services), Handle(handle) {}
    TOpenFolder(TOpenFolder&& other) noexcept
        : Services(std::exchange(other.Services, nullptr)), Handle(other.Handle) {}
    TOpenFolder& operator=(TOpenFolder&&) = delete;
    ~TOpenFolder() {
        if (Services) {
            (void)Services->CloseFolder(Handle);
        }
    }

    TFolderHandle Get() const { return Handle; }

private:
    TFileServices* Services;
    TFolderHandle Handle;
};

// Takes the read-only attribute off an open file for as long as it lives and then puts it back
// (SetAttributes with the file's original attributes), through the same handle: by Restore,
// which says how that went, or else, when its scope is left on the way of another error, by the
// destructor. The handle must stay open for as long as the guard lives.
class TReadOnlyGuard {
public:
    TReadOnlyGuard(TFileServices& services, TFileHandle file, TFileAttributes original);
    TReadOnlyGuard(const TReadOnlyGuard&) = delete;
    TReadOnlyGuard& operator=(const TReadOnlyGuard&) = delete;
    ~TReadOnlyGuard();

    // Whether the attribute was taken off; if not, nothing will be put back.
    bool Cleared() const { return !ClearStatus; }
    const TFileStatus& ClearError() const { return ClearStatus; }

    // Puts the read-only attribute back now; later calls and the destructor do nothing.
    TFileStatus Restore();

private:
    TFileServices& Services;
    TFileHandle File;
    TFileAttributes Original;
    TFileStatus ClearStatus;
    bool Restored = false;
};

} // namespace fourmend
