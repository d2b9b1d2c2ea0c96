// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fourmend::testing {

// File services over files kept in memory, so that the run's own logic can be tested the same
// way on every platform, and without touching a disk. Names are looked up as they are given;
// two names can reach one file, as links do. The attribute word has the read-only bit of Windows
// (1); a read-only file cannot be opened for writing, and its attributes and date are changed
// through a handle opened for attributes. Each write moves the file's date on, and each read its
// last-access time, to a moment of a clock of its own, so that a time given back shows; how a
// date given back is kept is DateKeeping's.
//
// Folders hold the names that begin with the folder's name and a slash. A folder's listing gives
// its entries in the reverse of byte order, BatchSize at a time, so that whoever needs an order
// has to make it; names sort by bytes, or with NamesIgnoreCase as ASCII letters of either case
// alike. A symbolic link is a name of its own that name calls resolve and a folder listing shows
// as a link.
class TMemoryFileServices final : public TFileServices {
public:
    static constexpr std::uint32_t ReadOnlyBit = 0x1;
    static constexpr std::uint32_t ArchiveBit = 0x20;

    // How the files take the times they are given: exactly; not at all, while answering success,
    // as a FUSE share on libfuse 2 does with a change of one time alone; or the last-write time
    // cut to steps of 2 seconds, as a FAT disk behind an SMB share keeps it.
    enum class TDateKeeping { dkExact, dkIgnored, dkTwoSecondSteps };
    TDateKeeping DateKeeping = TDateKeeping::dkExact;

    // A regular file at `path`, replacing whatever was there, with the attribute word `word`.
    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes,
                 std::uint32_t word = ArchiveBit, TFileTime lastWrite = {});
    // Something that is no regular file (a folder, a device) at `path`.
    void AddFolder(const std::string& path);
    // `link` reaches the same file as `target`; for a folder, as a bind mount does, with the
    // entries of the one of the two names that comes first in byte order.
    void AddLink(const std::string& link, const std::string& target);
    // Mounts the file at `source` over the file at `path`, as a bind mount does: the name reaches
    // the source and says it is a mount point, while its folder's listing still gives the file
    // it covers.
    void MountFile(const std::string& path, const std::string& source) {
        Mounts[path] = Names.at(source);
    }
    // A symbolic link at `link` to the name `target`, which need not exist.
    void AddSymbolicLink(const std::string& link, const std::string& target);
    // The folder at `path` cannot be opened: access is denied.
    void MakeUnreadable(const std::string& path) { Unreadable.insert(path); }
    // The listing of its folder gives `path` as an entry whose kind could not be learnt: access
    // is denied, as in a folder that may be read but not searched.
    void MakeKindUnknown(const std::string& path) { KindUnknown.insert(path); }

    // How folders list and sort.
    std::size_t BatchSize = 3;
    bool NamesIgnoreCase = false;
    // Called with the child's full name before a folder is opened relative to its parent: a
    // test's way to act in the middle of a walk.
    std::function<void(const std::string&)> BeforeOpenChild;
    // What happened.
    std::size_t FolderReads = 0;
    std::size_t OpenFolderCount() const { return Folders.size(); }
    // `path` reaches nothing.
    void Remove(const std::string& path);

    // What the file at `path` holds and says of itself now.
    const std::vector<std::uint8_t>& BytesOf(const std::string& path) const;
    std::uint32_t WordOf(const std::string& path) const;
    TFileTime LastWriteOf(const std::string& path) const;
    TFileTime LastAccessOf(const std::string& path) const;
    // How many handles are open.
    std::size_t OpenHandleCount() const { return Handles.size(); }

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
    int CompareNames(std::string_view a, std::string_view b) const override;
    TFileResult<std::optional<TFileHandle>> CreateNewFile(TFolderHandle folder,
                                                          const std::string& name) override;
    TFileStatus FlushFile(TFileHandle file) override;
    TFileResult<bool> RenameNewFile(TFolderHandle folder, TFileHandle file, const std::string& from,
                                    const std::string& to, bool replace) override;
    TFileStatus RemoveNewFile(TFolderHandle folder, TFileHandle file,
                              const std::string& name) override;
    TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                          std::uint64_t to, std::uint64_t length) override;

    // The names of every file there is, folders and links too.
    std::vector<std::string> AllNames() const;
    // How many times a file was flushed, whichever.
    std::size_t Flushes = 0;

private:
    // Runs may call from several threads at once; a call that calls another takes it again.
    mutable std::recursive_mutex CallLock;

    struct TFile {
        std::uint64_t Number = 0;
        bool Regular = true;
        bool Folder = false;
        // A symbolic link's target; empty for anything else.
        std::string LinkTarget;
        std::uint32_t Word = ArchiveBit;
        std::vector<std::uint8_t> Bytes;
        TFileTime LastWrite;
        TFileTime LastAccess;
        // Whether its bytes were flushed since they last changed.
        bool Flushed = false;
    };
    struct TOpened {
        std::shared_ptr<TFile> File;
        TOpenAccess Access;
    };

    struct TOpenedFolderState {
        std::string Path;
        std::vector<TFolderEntry> Entries;
        std::size_t Next = 0;
    };

    const TFile& Named(const std::string& path) const;
    // What the name reaches, through a symbolic link; null when nothing.
    std::shared_ptr<TFile> Resolved(const std::string& path) const;
    TFileResult<TOpenedFolder> OpenFolderAt(const std::string& path,
                                            const std::shared_ptr<TFile>& folder);
    TFileAttributes AttributesOf(const TFile& file) const;
    TOpened* Find(TFileHandle handle);
    // The name of `name` in the open folder; empty for an unknown folder.
    std::string InFolder(TFolderHandle folder, const std::string& name) const;

    std::map<std::string, std::shared_ptr<TFile>> Names;
    std::map<std::int64_t, TOpened> Handles;
    std::map<std::int64_t, TOpenedFolderState> Folders;
    std::set<std::string> Unreadable;
    std::set<std::string> KindUnknown;
    std::map<std::string, std::shared_ptr<TFile>> Mounts;
    std::uint64_t FilesMade = 0;
    std::int64_t HandlesMade = 0;
    std::int64_t Clock = 2'000'000'000;
};

} // namespace fourmend::testing
