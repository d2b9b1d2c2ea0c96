// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <functional>
#include <sys/types.h>

namespace fourmend {

// The platform's own error code turned into the run-time error table: the codes that have an
// entry of their own map to it, any other errno N reads "I/O error N".
TFileError FileErrorFromErrno(int error);

// One write call at an offset, as pwrite makes it: the count of bytes moved, or -1 and errno.
using TWriteSome =
    std::function<ssize_t(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;

// Writes all of `bytes` at `offset` through `writeSome`. A file system may move fewer bytes than
// asked (under a file size limit, on FUSE and network file systems), so the rest is written on
// from where the last call stopped; a call interrupted by a signal is made again. A call that
// moves nothing fails with "Disk full".
TFileStatus WriteAllAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                       const TWriteSome& writeSome);

// The file services of a POSIX system. A file is read-only when its owner write bit is clear;
// its attribute word is its whole permission mode.
class TPosixFileServices final : public TFileServices {
public:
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

    // The date comes from the attribute query: the file is not opened for it.
    TFileResult<TFileTime> GetLastWriteTime(const std::string& path) override;
    TFileStatus SetLastWriteTime(const std::string& path, const TFileTime& time) override;
};

} // namespace fourmend
