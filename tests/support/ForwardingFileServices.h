// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <mutex>

namespace fourmend::testing {

// The calls of the file services, by name.
enum class TCall {
    GetAttributes,
    GetLastWriteTime,
    Open,
    GetInfo,
    SetAttributes,
    ClearReadOnly,
    ReadAt,
    WriteAt,
    SetFileTimes,
    Close,
    OpenFolder,
    OpenChildFolder,
    ReadFolder,
    CloseFolder,
    CreateNewFile,
    FlushFile,
    RenameNewFile,
    RemoveNewFile,
    CopyRange,
};

const char* CallName(TCall call);

// Passes every call on to other file services, telling Before() of each first, unless FaultFor()
// gives an error to answer with instead: the base of the tests' file services that watch, slow or
// fail the calls of a run. A failed call is not passed on, except a close, which releases the
// handle whether or not it fails.
class TForwardingFileServices : public TFileServices {
public:
    explicit TForwardingFileServices(TFileServices& real) : Real(real) {}

    TFileResult<TFileAttributes> GetAttributes(const std::string& path) override;
    TFileResult<TFileDate> GetLastWriteTime(const std::string& path) override;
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
    int CompareNames(std::string_view a, std::string_view b) const override {
        return Real.CompareNames(a, b);
    }
    TFileResult<std::optional<TFileHandle>> CreateNewFile(TFolderHandle folder,
                                                          const std::string& name) override;
    TFileStatus FlushFile(TFileHandle file) override;
    TFileResult<bool> RenameNewFile(TFolderHandle folder, TFileHandle file, const std::string& from,
                                    const std::string& to, bool replace) override;
    TFileStatus RemoveNewFile(TFolderHandle folder, TFileHandle file,
                              const std::string& name) override;
    TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                          std::uint64_t to, std::uint64_t length) override;

protected:
    // Called before each call is passed on, on the thread that makes it.
    // Held for the whole of each call: what a subclass whose bookkeeping spans a call returns to
    // have calls from several threads made one at a time.
    virtual std::unique_lock<std::recursive_mutex> Hold() { return {}; }
    virtual void Before(TCall /*call*/) {}
    // The error the call is to fail with instead of being passed on; asked after Before().
    virtual TFileStatus FaultFor(TCall /*call*/) { return std::nullopt; }

    TFileServices& Real;
};

} // namespace fourmend::testing
