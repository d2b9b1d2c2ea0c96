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

// One read call at an offset, as pread makes it: the count of bytes read, or -1 and errno.
using TReadSome = std::function<ssize_t(std::uint64_t offset, std::span<std::uint8_t> buffer)>;

// Reads all of `buffer` from `offset` through `readSome`. A file system may give fewer bytes than
// asked before the file ends (FUSE and network file systems do), so the rest is read on from where
// the last call stopped; a call interrupted by a signal is made again. A call that reads nothing
// has met the end of the file: "Read beyond end of file".
TFileStatus ReadAllAt(std::uint64_t offset, std::span<std::uint8_t> buffer,
                      const TReadSome& readSome);

// The mode that takes the write permission a rewrite was given away again: the mode the file
// has now, less the write bits that its mode before (`original`) lacked. No bit is set, so that
// a set-user-ID or set-group-ID bit that the kernel cleared on the write stays cleared.
std::uint32_t ModeWithWriteTakenBack(std::uint32_t now, std::uint32_t original);

// The file services of a POSIX system. A file is read-only when its owner write bit is clear;
// its attribute word is its whole permission mode. Every change goes through the open
// descriptor (fchmod, pwrite, futimens), never through the name again. A name of any length is
// looked up, a long one in pieces (see TPathLookup).
class TPosixFileServices final : public TFileServices {
public:
    // The attribute query follows symbolic links: a link the user names stands for its file. It
    // is a statx call, which also tells whether the name is a mount point (Linux 5.8 and later).
    TFileResult<TFileAttributes> GetAttributes(const std::string& path) override;
    // The date and identity come from the attribute query: the file is not opened for them.
    TFileResult<TFileDate> GetLastWriteTime(const std::string& path) override;
    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override;

    TFileResult<TFileInfo> GetInfo(TFileHandle file) override;
    // Takes the write permission away again, from the mode the file has now, by
    // ModeWithWriteTakenBack: a write by anyone but root clears set-user-ID (and set-group-ID
    // where the group may execute), which putting the whole mode back would set again.
    TFileStatus SetAttributes(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ClearReadOnly(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override;
    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus SetFileTimes(TFileHandle file, const TFileTimes& times) override;
    TFileStatus Close(TFileHandle file) override;

    // Folders are read through a directory stream over a descriptor opened with O_DIRECTORY, so
    // that the listing comes in the system's batches (one getdents per buffer); a subfolder is
    // opened relative to its parent's descriptor with O_NOFOLLOW. A folder's entry costs one
    // status query without following links, as does one whose file type the listing does not
    // give, and a folder's first regular file, which shows whether the listing's inode numbers
    // are the files' own; any other entry costs none: its kind is the listing's file type, and
    // its identity the folder's device and the listing's inode number, unless those numbers are
    // not the files' own, when each wanted file is asked its status.
    TFileResult<TOpenedFolder> OpenFolder(const std::string& path) override;
    TFileResult<TChildFolder> OpenChildFolder(TFolderHandle parent,
                                              const std::string& name) override;
    TFileStatus ReadFolder(TFolderHandle folder, const TEntryNameFilter& wanted,
                           TFolderBatch& batch) override;
    TFileStatus CloseFolder(TFolderHandle folder) override;
    // Byte order, as ls sorts in the C locale.
    int CompareNames(std::string_view a, std::string_view b) const override;

    // Made with openat(O_CREAT | O_EXCL | O_NOFOLLOW) relative to the folder's descriptor, with
    // the permissions the umask leaves of 0666, as any program's new file.
    TFileResult<std::optional<TFileHandle>> CreateNewFile(TFolderHandle folder,
                                                          const std::string& name) override;
    // fsync.
    TFileStatus FlushFile(TFileHandle file) override;
    // renameat2 with RENAME_NOREPLACE, or where the file system lacks it link and unlink, both
    // relative to the folder's descriptor; with `replace`, renameat. Then fsync of the folder,
    // which file systems that cannot flush a folder refuse with EINVAL, taken as done. The name
    // `from` is checked to reach `file` still first.
    TFileResult<bool> RenameNewFile(TFolderHandle folder, TFileHandle file, const std::string& from,
                                    const std::string& to, bool replace) override;
    // unlinkat, once a status query that does not follow links shows the name reaches `file`.
    TFileStatus RemoveNewFile(TFolderHandle folder, TFileHandle file,
                              const std::string& name) override;
    // copy_file_range, which the kernel may make a clone or a copy within the storage; where it
    // refuses the two files (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP), pread and pwrite through a
    // buffer of CopyBufferSize bytes.
    TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                          std::uint64_t to, std::uint64_t length) override;

    static constexpr std::size_t CopyBufferSize = 4 << 20;

    // For tests: whether CopyRange goes the way of pread and pwrite at once.
    bool CopyThroughBuffer = false;
};

} // namespace fourmend
