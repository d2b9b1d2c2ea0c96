// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <cstdint>
#include <functional>
#include <span>

namespace fourmend {

// A Windows error code turned into the run-time error table: the codes that have an entry of
// their own keep it (2, 3, 4, 5), a full disk is "Disk full", any other code N reads
// "I/O error N".
TFileError FileErrorFromWindows(std::uint32_t error);

// What one write call at an offset did, as WriteFile reports it: the bytes it moved, and the
// error it failed with (0 when it succeeded).
struct TWriteCall {
    std::uint32_t Moved = 0;
    std::uint32_t Error = 0;
};
using TWriteSome =
    std::function<TWriteCall(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;

// Writes all of `bytes` at `offset` through `writeSome`. A write may move fewer bytes than asked
// (on a network share, or a disk that fills up), so the rest is written on from where the last
// call stopped; a call that moves nothing fails with "Disk full", a failed call with its error.
TFileStatus WriteAllAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                       const TWriteSome& writeSome);

// What one read call at an offset did, as ReadFile reports it: the bytes it read, and the error
// it failed with (0 when it succeeded).
struct TReadCall {
    std::uint32_t Read = 0;
    std::uint32_t Error = 0;
};
using TReadSome = std::function<TReadCall(std::uint64_t offset, std::span<std::uint8_t> buffer)>;

// Reads all of `buffer` from `offset` through `readSome`. A read may give fewer bytes than asked
// before the file ends (on a network share), so the rest is read on from where the last call
// stopped; a call that reads nothing, or fails with ERROR_HANDLE_EOF, has met the end of the file:
// "Read beyond end of file". A failed call fails with its error.
TFileStatus ReadAllAt(std::uint64_t offset, std::span<std::uint8_t> buffer,
                      const TReadSome& readSome);

// What a folder's entry is by its attribute word and, for a reparse point, its reparse tag: a
// reparse point that stands for another name (a symbolic link, a junction, a mounted volume) is a
// link, whatever it points to; other reparse points, as of files kept in a cloud, are the folders
// or files they hold.
TFolderEntryKind FolderEntryKind(std::uint32_t attributes, std::uint32_t reparseTag);

// The file services of Windows, on the wide kernel32 calls: paths are UTF-8 and become UTF-16
// only at the call, and paths too long for the ordinary form are given in the \\?\ form. A file
// is read-only when FILE_ATTRIBUTE_READONLY is set; its attribute word is the whole Windows
// attribute word, and a file's identity is its volume serial number and file index.
class TWindowsFileServices final : public TFileServices {
public:
    TFileResult<TFileAttributes> GetAttributes(const std::string& path) override;
    // As the attribute query, which conflicts with no other program's sharing: a file that a
    // player holds open still has its date noted.
    TFileResult<TFileDate> GetLastWriteTime(const std::string& path) override;
    // Shared with other programs for reading and writing; only a file on disk is opened.
    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override;

    TFileResult<TFileInfo> GetInfo(TFileHandle file) override;
    TFileStatus SetAttributes(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ClearReadOnly(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override;
    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus SetFileTimes(TFileHandle file, const TFileTimes& times) override;
    TFileStatus Close(TFileHandle file) override;

    TFileResult<TOpenedFolder> OpenFolder(const std::string& path) override;
    TFileResult<TChildFolder> OpenChildFolder(TFolderHandle parent,
                                              const std::string& name) override;
    TFileStatus ReadFolder(TFolderHandle folder, const TEntryNameFilter& wanted,
                           TFolderBatch& batch) override;
    TFileStatus CloseFolder(TFolderHandle folder) override;
    // Letters of either case alike, as Explorer sorts; the comparison is the system's own.
    int CompareNames(std::string_view a, std::string_view b) const override;

    // CreateFileW with CREATE_NEW by the path of the name in the folder's path, as Windows makes
    // nothing relative to a handle through kernel32; a reparse point at the name is not followed.
    TFileResult<std::optional<TFileHandle>> CreateNewFile(TFolderHandle folder,
                                                          const std::string& name) override;
    // FlushFileBuffers.
    TFileStatus FlushFile(TFileHandle file) override;
    // SetFileInformationByHandle with FileRenameInfo through the file's own handle, ReplaceIfExists
    // as asked.
    TFileResult<bool> RenameNewFile(TFolderHandle folder, TFileHandle file, const std::string& from,
                                    const std::string& to, bool replace) override;
    // SetFileInformationByHandle with FileDispositionInfo: the file goes when its handle closes.
    TFileStatus RemoveNewFile(TFolderHandle folder, TFileHandle file,
                              const std::string& name) override;
    // ReadFile and WriteFile through a buffer of CopyBufferSize bytes.
    TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                          std::uint64_t to, std::uint64_t length) override;

    static constexpr std::size_t CopyBufferSize = 4 << 20;
};

} // namespace fourmend
