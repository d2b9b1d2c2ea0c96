// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileError.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fourmend {

// A value, or the error that kept it from being had.
template <typename T> class TFileResult {
public:
    TFileResult(T value) : Outcome(std::move(value)) {}
    TFileResult(TFileError error) : Outcome(std::move(error)) {}

    explicit operator bool() const { return std::holds_alternative<T>(Outcome); }
    const T& operator*() const { return std::get<T>(Outcome); }
    const T* operator->() const { return &std::get<T>(Outcome); }
    const TFileError& Error() const { return std::get<TFileError>(Outcome); }

private:
    std::variant<T, TFileError> Outcome;
};

// Success, or the error of a failed call.
using TFileStatus = std::optional<TFileError>;

// What tells one file from another, whatever name it is reached by: the device or volume it
// lies on and its number there (a POSIX inode, a Windows file index).
struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;

    friend auto operator<=>(const TFileIdentity&, const TFileIdentity&) = default;
};

// A file's attributes as the platform keeps them. Word is what the read-only attribute is put
// back from; the flags are what the run decides by.
struct TFileAttributes {
    std::uint32_t Word = 0;
    bool ReadOnly = false;
    bool RegularFile = true;
    // A folder (a directory), which is no regular file either.
    bool Folder = false;
    // Set where the attribute query tells it without further calls.
    std::optional<TFileIdentity> Identity;
    // Set where the attribute query tells that a file is mounted over the name (a bind mount):
    // its folder's listing then gives the number of the file it covers, not this one's.
    bool MountRoot = false;

    friend bool operator==(const TFileAttributes&, const TFileAttributes&) = default;
};

// A last-write moment in the platform's own precision, counted from 1970-01-01 00:00 UTC. It is
// handed back exactly as it was read, never through local time, so no clock change, year range
// or rounding can move it.
struct TFileTime {
    std::int64_t Seconds = 0;
    std::uint32_t Nanoseconds = 0; // 0 to 999,999,999

    friend bool operator==(const TFileTime&, const TFileTime&) = default;
};

// An open file, as the file services identify it.
struct TFileHandle {
    std::int64_t Value = -1;
};

// What an open file says of itself. Attributes.Identity is always set.
struct TFileInfo {
    TFileAttributes Attributes;
    std::uint64_t Size = 0;
    TFileTime LastWrite;
    TFileTime LastAccess;
};

// The two times of a file that a date given back sets together.
struct TFileTimes {
    TFileTime LastAccess;
    TFileTime LastWrite;
};

// A file's last-write moment together with the file it belongs to, learnt in one call, so that
// the moment can later be given back to that file alone, whatever name reaches it then.
struct TFileDate {
    TFileTime LastWrite;
    TFileIdentity Identity;

    friend bool operator==(const TFileDate&, const TFileDate&) = default;
};

// An open folder, as the file services identify it.
struct TFolderHandle {
    std::int64_t Value = -1;
};

// A folder just opened, and which folder the open reached.
struct TOpenedFolder {
    TFolderHandle Handle;
    TFileIdentity Identity;
};

// A folder met inside another, just opened; none when its name no longer leads to a folder, as a
// link or a file has taken the place of the folder that the listing gave.
using TChildFolder = std::optional<TOpenedFolder>;

enum class TFolderEntryKind {
    fkRegularFile,
    fkFolder,
    // A symbolic link, or on Windows a junction or other name link: never followed.
    fkLink,
    // A device, pipe or socket.
    fkOther,
    // Error says why the entry's kind could not be learnt.
    fkUnreadable,
};

// One entry of a folder as its listing gave it: its name within the folder (no separator), its
// kind, and for a regular file or a folder which file it is, as the listing saw it.
struct TFolderEntry {
    std::string Name;
    TFolderEntryKind Kind = TFolderEntryKind::fkOther;
    TFileIdentity Identity;
    std::optional<TFileError> Error;
};

// The entries one read of a folder gave; the next read fills it anew. End is set once the
// folder has no more entries to give.
struct TFolderBatch {
    std::vector<TFolderEntry> Entries;
    bool End = false;
};

// Whether the caller wants to know of an entry that is no folder, by its name: what a folder
// listing may leave out without learning more of it.
using TEntryNameFilter = std::function<bool(std::string_view name)>;

enum class TOpenAccess {
    oaRead,
    oaReadWrite,
    // Reading and changing the attributes and date, but not the bytes: what a read-only file
    // allows its owner.
    oaReadAndAttributes,
};

// The few file calls the conversion needs, in two families. The calls on a name look the name
// up anew each time, so whatever they learn may no longer hold a moment later: someone who may
// write to the folder can swap the name for another file, a link or a pipe. The calls on an open
// file reach the file that was opened, whatever happens to its name; every change a run makes
// goes through them.
//
// Reads and writes are positional and move all bytes asked for or fail. A read that the platform
// gives only in part goes on with the rest, as network and FUSE file systems may give fewer bytes
// anywhere in a file, and fails with "Read beyond end of file" once the file ends first; a write
// that the platform takes only in part goes on with the rest, and fails ("Disk full" when the
// platform takes no more bytes without saying why) once no more can be written, having written
// part of them.
class TFileServices {
public:
    virtual ~TFileServices() = default;

    // On a name. Open never blocks (a name that became a pipe opens at once) and never makes a
    // terminal the controlling one; it shares the file with other programs.
    virtual TFileResult<TFileAttributes> GetAttributes(const std::string& path) = 0;
    // The last-write moment of the file the name reaches, and which file that is.
    virtual TFileResult<TFileDate> GetLastWriteTime(const std::string& path) = 0;
    virtual TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) = 0;

    // On an open file.
    virtual TFileResult<TFileInfo> GetInfo(TFileHandle file) = 0;
    // Puts back the read-only attribute that ClearReadOnly took off, `attributes` being the
    // file's attributes before. Windows sets that whole attribute word again; POSIX takes only the
    // write permission away again, from the mode the file has now, so that no bit that the write
    // cleared comes back.
    virtual TFileStatus SetAttributes(TFileHandle file, const TFileAttributes& attributes) = 0;
    // Sets the attributes to `attributes` with the read-only attribute taken away.
    virtual TFileStatus ClearReadOnly(TFileHandle file, const TFileAttributes& attributes) = 0;
    virtual TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                               std::span<std::uint8_t> buffer) = 0;
    virtual TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                                std::span<const std::uint8_t> bytes) = 0;
    // Sets the last-access and the last-write time together, in one call; the time the file was
    // made stays as it is. Both are always given: a FUSE file system on libfuse 2's high-level
    // interface answers a change of the last-write time alone with success and keeps nothing.
    // Success says only that the call was taken, not what the file system kept: GetInfo says that.
    virtual TFileStatus SetFileTimes(TFileHandle file, const TFileTimes& times) = 0;
    // Releases the handle whether or not the close reports an error.
    virtual TFileStatus Close(TFileHandle file) = 0;

    // Folders. A folder the user names is opened by its name, which may lead through links as
    // any name the user gives; a folder met inside another is opened relative to that one's
    // handle and never through a link, so that a folder renamed or swapped for a link meanwhile
    // cannot lead the walk elsewhere. Both say which folder they reached; the open of a folder
    // met inside another says too when the name reaches no folder at all now.
    virtual TFileResult<TOpenedFolder> OpenFolder(const std::string& path) = 0;
    virtual TFileResult<TChildFolder> OpenChildFolder(TFolderHandle parent,
                                                      const std::string& name) = 0;
    // The folder's next entries, "." and ".." left out, in the order the system has them. Every
    // folder among them is given, and so is every entry whose kind could not be learnt; any other
    // entry whose name `wanted` declines may be left out, and is then not looked at further. An
    // entry that is gone by the time it is looked at is left out too.
    virtual TFileStatus ReadFolder(TFolderHandle folder, const TEntryNameFilter& wanted,
                                   TFolderBatch& batch) = 0;
    // Releases the handle whether or not the close reports an error.
    virtual TFileStatus CloseFolder(TFolderHandle folder) = 0;

    // A new file in an open folder: what a join writes its output to. The name is a name within
    // the folder (no separator), looked up relative to the folder's handle where the platform
    // can. CreateNewFile makes the file empty, for reading and writing, for this program alone
    // to write; none when the name is taken by anything (a file, a folder, a link, which is
    // never followed).
    virtual TFileResult<std::optional<TFileHandle>> CreateNewFile(TFolderHandle folder,
                                                                  const std::string& name) = 0;
    // Flushes the file's bytes and size to the disk, so that they outlast a power cut.
    virtual TFileStatus FlushFile(TFileHandle file) = 0;
    // Gives the open file `file`, made in `folder` by CreateNewFile as `from`, the name `to` in
    // the same folder, and flushes the folder so that the new name outlasts a power cut. Without
    // `replace` the call fails with false when `to` is taken, and changes nothing; with it,
    // whatever had the name loses it, in one step: the name never reaches no file meanwhile.
    virtual TFileResult<bool> RenameNewFile(TFolderHandle folder, TFileHandle file,
                                            const std::string& from, const std::string& to,
                                            bool replace) = 0;
    // Removes the open file `file`, made in `folder` by CreateNewFile as `name`: the name is
    // removed only while it still reaches that file.
    virtual TFileStatus RemoveNewFile(TFolderHandle folder, TFileHandle file,
                                      const std::string& name) = 0;
    // Copies `length` bytes at `from` of `source` to `to` of `target`, in large blocks and, where
    // the system offers it, without the bytes passing through this program; all of them or it
    // fails, having copied part of them. A source that ends first fails with "Read beyond end of
    // file".
    virtual TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                                  std::uint64_t to, std::uint64_t length) = 0;
    // The order in which names are shown on this platform: below zero when `a` comes first, zero
    // when the two sort alike, above zero otherwise.
    virtual int CompareNames(std::string_view a, std::string_view b) const = 0;
};

} // namespace fourmend
