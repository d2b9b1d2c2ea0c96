// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PosixFileServices.h"

#include "PathLookup.h"
#include "TransferInPieces.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace fourmend {

namespace {

constexpr std::uint32_t PermissionBits = 07777;
constexpr std::uint32_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

int Descriptor(TFileHandle file) {
    return static_cast<int>(file.Value);
}

// The result of a call that fails with -1 and errno, made again while a signal interrupts it (a
// FUSE file system may answer an interrupted request so, whatever SA_RESTART says). Only for
// calls that are safe to make twice; close never is.
template <typename TCall> auto Retried(const TCall& call) {
    decltype(call()) result{};
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

TFileError LastError() {
    return FileErrorFromErrno(errno);
}

// The count of bytes that one call like pread or pwrite moved, or the error it failed with; a
// call interrupted by a signal is made again.
template <typename TCall> TFileResult<std::size_t> CountOrError(const TCall& call) {
    for (;;) {
        const ssize_t count = call();
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            return LastError();
        }
    }
}

TFileStatus StatusOf(int result) {
    if (result != 0) {
        return LastError();
    }
    return std::nullopt;
}

TFileStatus ChangeMode(TFileHandle file, std::uint32_t mode) {
    return StatusOf(Retried(
        [&] { return ::fchmod(Descriptor(file), static_cast<mode_t>(mode & PermissionBits)); }));
}

TFileTime TimeOf(const struct timespec& time) {
    return TFileTime{.Seconds = time.tv_sec,
                     .Nanoseconds = static_cast<std::uint32_t>(time.tv_nsec)};
}

TFileTime LastWriteOf(const struct stat& status) {
    return TimeOf(status.st_mtim);
}

struct timespec TimespecOf(const TFileTime& time) {
    return {.tv_sec = static_cast<time_t>(time.Seconds),
            .tv_nsec = static_cast<long>(time.Nanoseconds)};
}

TFileIdentity IdentityOf(const struct stat& status) {
    return TFileIdentity{.Device = status.st_dev, .Index = status.st_ino};
}

// A status query of a name, by statx, which tells in the same call whether the name is a mount
// point, where the folder's listing gives the number of the file covered.
struct TNameStatus {
    struct stat Status {};
    bool MountRoot = false;
};

// The status of `name` looked up from `folder`, `flags` as fstatat takes them; errno set when
// the query fails.
std::optional<TNameStatus> QueryName(int folder, const char* name, int flags) {
    struct statx found {};
    if (Retried([&] {
            return ::statx(folder, name, flags | AT_STATX_SYNC_AS_STAT,
                           STATX_TYPE | STATX_MODE | STATX_INO, &found);
        }) != 0) {
        return std::nullopt;
    }
    TNameStatus result{.MountRoot = (found.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                                    (found.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0};
    result.Status.st_mode = found.stx_mode;
    result.Status.st_ino = found.stx_ino;
    result.Status.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
    return result;
}

TFileAttributes AttributesOf(const struct stat& status) {
    return TFileAttributes{
        .Word = static_cast<std::uint32_t>(status.st_mode) & PermissionBits,
        .ReadOnly = (status.st_mode & S_IWUSR) == 0,
        .RegularFile = S_ISREG(status.st_mode),
        .Folder = S_ISDIR(status.st_mode),
        .Identity = IdentityOf(status),
    };
}

// Entries a folder read gives at most: the stream reads ahead in buffers of its own, so this
// bounds only how long a walk goes between its looks at an interruption.
constexpr std::size_t FolderBatchSize = 512;

// An open folder: its directory stream, and the device its entries lie on, which with an
// entry's inode number from the listing tells which file the entry is.
struct TPosixFolder {
    DIR* Stream = nullptr;
    std::uint64_t Device = 0;
    // Whether the listing's inode numbers are the files' own, as the first file's status query
    // shows. A union of file systems (overlayfs over several) or a FUSE file system may list
    // other numbers; its files are then each asked their status.
    std::optional<bool> NumbersTrusted;
};

TPosixFolder* FolderOf(TFolderHandle folder) {
    return reinterpret_cast<TPosixFolder*>(static_cast<std::intptr_t>(folder.Value));
}

// A directory stream over `descriptor`, which it then owns, and which folder it is.
TFileResult<TOpenedFolder> FolderOver(int descriptor) {
    auto folder = std::make_unique<TPosixFolder>();
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const TFileError error = LastError();
        ::close(descriptor);
        return error;
    }
    DIR* stream = ::fdopendir(descriptor);
    if (stream == nullptr) {
        const TFileError error = LastError();
        ::close(descriptor);
        return error;
    }
    folder->Stream = stream;
    folder->Device = status.st_dev;
    return TOpenedFolder{
        .Handle = {static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(folder.release()))},
        .Identity = IdentityOf(status)};
}

// Non-blocking and never inherited, as a file's open.
constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// Fills in the kind and identity of an entry by a status query that does not follow a link, and
// says whether a file is mounted over it; false when the entry is gone.
bool LookAt(int folder, const char* name, TFolderEntry& entry, bool& mountRoot) {
    const auto queried = QueryName(folder, name, AT_SYMLINK_NOFOLLOW);
    if (!queried) {
        if (errno == ENOENT) {
            return false;
        }
        entry.Kind = TFolderEntryKind::fkUnreadable;
        entry.Error = LastError();
        return true;
    }
    const struct stat& status = queried->Status;
    mountRoot = queried->MountRoot;
    using enum TFolderEntryKind;
    entry.Kind = S_ISREG(status.st_mode)   ? fkRegularFile
                 : S_ISDIR(status.st_mode) ? fkFolder
                 : S_ISLNK(status.st_mode) ? fkLink
                                           : fkOther;
    entry.Identity = IdentityOf(status);
    return true;
}

} // namespace

TFileError FileErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
        return TFileError::FromTable(ecFileNotFound);
    case ENAMETOOLONG:
        return TFileError::FromTable(ecInvalidFilename);
    case EMFILE:
    case ENFILE:
        return TFileError::FromTable(ecTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
        return TFileError::FromTable(ecFileAccessDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // the file may grow no further, as under a file size limit
        return TFileError::FromTable(ecDiskFull);
    default:
        return TFileError::Unlisted(error);
    }
}

std::uint32_t ModeWithWriteTakenBack(std::uint32_t now, std::uint32_t original) {
    return now & PermissionBits & ~(WriteBits & ~original);
}

TFileStatus WriteAllAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                       const TWriteSome& writeSome) {
    return WriteInPieces(offset, bytes, [&](std::uint64_t at, std::span<const std::uint8_t> rest) {
        return CountOrError([&] { return writeSome(at, rest); });
    });
}

TFileStatus ReadAllAt(std::uint64_t offset, std::span<std::uint8_t> buffer,
                      const TReadSome& readSome) {
    return ReadInPieces(offset, buffer, [&](std::uint64_t at, std::span<std::uint8_t> rest) {
        return CountOrError([&] { return readSome(at, rest); });
    });
}

TFileResult<TFileAttributes> TPosixFileServices::GetAttributes(const std::string& path) {
    const auto lookup = TPathLookup::Of(path);
    if (!lookup) {
        return lookup.Error();
    }
    const auto queried = QueryName(lookup->Folder(), lookup->Rest(), 0);
    if (!queried) {
        return LastError();
    }
    TFileAttributes attributes = AttributesOf(queried->Status);
    attributes.MountRoot = queried->MountRoot;
    return attributes;
}

TFileResult<TFileDate> TPosixFileServices::GetLastWriteTime(const std::string& path) {
    const auto lookup = TPathLookup::Of(path);
    if (!lookup) {
        return lookup.Error();
    }
    struct stat status {};
    if (Retried([&] { return ::fstatat(lookup->Folder(), lookup->Rest(), &status, 0); }) != 0) {
        return LastError();
    }
    return TFileDate{.LastWrite = LastWriteOf(status), .Identity = IdentityOf(status)};
}

TFileResult<TFileHandle> TPosixFileServices::Open(const std::string& path, TOpenAccess access) {
    // Non-blocking, so that a path that has become a pipe cannot hang the run; no controlling
    // terminal; never inherited by a program started later. fchmod and futimens need no write
    // access, so a read-only file's attributes and date are changed through a read handle.
    const auto lookup = TPathLookup::Of(path);
    if (!lookup) {
        return lookup.Error();
    }
    const int mode = access == TOpenAccess::oaReadWrite ? O_RDWR : O_RDONLY;
    const int descriptor = Retried([&] {
        return ::openat(lookup->Folder(), lookup->Rest(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    });
    if (descriptor < 0) {
        return LastError();
    }
    return TFileHandle{descriptor};
}

TFileResult<TFileInfo> TPosixFileServices::GetInfo(TFileHandle file) {
    struct stat status {};
    if (Retried([&] { return ::fstat(Descriptor(file), &status); }) != 0) {
        return LastError();
    }
    return TFileInfo{.Attributes = AttributesOf(status),
                     .Size = static_cast<std::uint64_t>(status.st_size),
                     .LastWrite = LastWriteOf(status),
                     .LastAccess = TimeOf(status.st_atim)};
}

TFileStatus TPosixFileServices::SetAttributes(TFileHandle file, const TFileAttributes& attributes) {
    struct stat status {};
    if (Retried([&] { return ::fstat(Descriptor(file), &status); }) != 0) {
        return LastError();
    }
    return ChangeMode(file, ModeWithWriteTakenBack(status.st_mode, attributes.Word));
}

TFileStatus TPosixFileServices::ClearReadOnly(TFileHandle file, const TFileAttributes& attributes) {
    return ChangeMode(file, attributes.Word | S_IWUSR);
}

TFileStatus TPosixFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                       std::span<std::uint8_t> buffer) {
    return ReadAllAt(offset, buffer, [&](std::uint64_t at, std::span<std::uint8_t> rest) {
        return ::pread(Descriptor(file), rest.data(), rest.size(), static_cast<off_t>(at));
    });
}

TFileStatus TPosixFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                        std::span<const std::uint8_t> bytes) {
    return WriteAllAt(offset, bytes, [&](std::uint64_t at, std::span<const std::uint8_t> rest) {
        return ::pwrite(Descriptor(file), rest.data(), rest.size(), static_cast<off_t>(at));
    });
}

TFileStatus TPosixFileServices::Close(TFileHandle file) {
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    return StatusOf(::close(Descriptor(file)));
}

TFileResult<TOpenedFolder> TPosixFileServices::OpenFolder(const std::string& path) {
    const auto lookup = TPathLookup::Of(path);
    if (!lookup) {
        return lookup.Error();
    }
    const int descriptor = ::openat(lookup->Folder(), lookup->Rest(), FolderOpenFlags);
    if (descriptor < 0) {
        return LastError();
    }
    return FolderOver(descriptor);
}

TFileResult<TChildFolder> TPosixFileServices::OpenChildFolder(TFolderHandle parent,
                                                              const std::string& name) {
    const int descriptor =
        ::openat(::dirfd(FolderOf(parent)->Stream), name.c_str(), FolderOpenFlags | O_NOFOLLOW);
    // The name is a link now (ELOOP), or a file (ENOTDIR, which Linux also gives for a link).
    if (descriptor < 0 && (errno == ENOTDIR || errno == ELOOP)) {
        return TChildFolder();
    }
    if (descriptor < 0) {
        return LastError();
    }
    auto opened = FolderOver(descriptor);
    if (!opened) {
        return opened.Error();
    }
    return TChildFolder(*opened);
}

TFileStatus TPosixFileServices::ReadFolder(TFolderHandle folder, const TEntryNameFilter& wanted,
                                           TFolderBatch& batch) {
    TPosixFolder& open = *FolderOf(folder);
    const int descriptor = ::dirfd(open.Stream);
    batch.Entries.clear();
    batch.End = false;
    for (std::size_t read = 0; read < FolderBatchSize; ++read) {
        errno = 0;
        const dirent* found = ::readdir(open.Stream);
        if (found == nullptr) {
            if (errno != 0) {
                return LastError();
            }
            batch.End = true;
            return std::nullopt;
        }
        const char* name = found->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        const unsigned char type = found->d_type;
        const bool mayBeFolder = type == DT_DIR || type == DT_UNKNOWN;
        if (!mayBeFolder && !wanted(name)) {
            continue;
        }
        using enum TFolderEntryKind;
        TFolderEntry entry{.Name = name};
        bool mountRoot = false;
        if (mayBeFolder) {
            // A folder's own status is asked: one mounted there is another device, with a root
            // of its own, which its entry in this folder does not tell.
            if (!LookAt(descriptor, name, entry, mountRoot)) {
                continue;
            }
            // An entry whose kind could not be learnt is given whatever its name, for the walk
            // to name: it may be a folder that holds wanted files.
            if (entry.Kind != fkFolder && entry.Kind != fkUnreadable && !wanted(name)) {
                continue;
            }
        } else if (type == DT_REG && open.NumbersTrusted != true) {
            if (!LookAt(descriptor, name, entry, mountRoot)) {
                continue;
            }
            // A file mounted over the name says nothing of the listing's numbers: the listing
            // gives the number of the file it covers.
            if (!open.NumbersTrusted && entry.Kind == fkRegularFile && !mountRoot) {
                open.NumbersTrusted =
                    entry.Identity == TFileIdentity{.Device = open.Device, .Index = found->d_ino};
            }
        } else {
            entry.Kind = type == DT_REG ? fkRegularFile : type == DT_LNK ? fkLink : fkOther;
            entry.Identity = {.Device = open.Device, .Index = found->d_ino};
        }
        batch.Entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

TFileStatus TPosixFileServices::CloseFolder(TFolderHandle folder) {
    const std::unique_ptr<TPosixFolder> open(FolderOf(folder));
    return StatusOf(::closedir(open->Stream));
}

int TPosixFileServices::CompareNames(std::string_view a, std::string_view b) const {
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TFileStatus TPosixFileServices::SetFileTimes(TFileHandle file, const TFileTimes& times) {
    // Both times, never UTIME_OMIT for one of them: see TFileServices::SetFileTimes.
    const struct timespec both[2] = {TimespecOf(times.LastAccess), TimespecOf(times.LastWrite)};
    return StatusOf(Retried([&] { return ::futimens(Descriptor(file), both); }));
}

} // namespace fourmend

namespace fourmend {

namespace {

int FolderDescriptor(TFolderHandle folder) {
    return ::dirfd(FolderOf(folder)->Stream);
}

// A name within a folder: no separator, and none of the names that reach the folder itself or
// its parent.
bool IsNameInFolder(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Whether `name` in the folder reaches the open file, looked at without following a link.
TFileResult<bool> NameReaches(int folder, const std::string& name, TFileHandle file) {
    struct stat named {};
    struct stat opened {};
    if (::fstat(Descriptor(file), &opened) != 0) {
        return LastError();
    }
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        return LastError();
    }
    return IdentityOf(named) == IdentityOf(opened);
}

// Gives `from` the name `to`, both in `folder`, unless `to` is taken: false then.
TFileResult<bool> RenameWithoutReplacing(int folder, const std::string& from,
                                         const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // A file system that cannot refuse to replace (NFS, some FUSE ones): a hard link under the
    // new name, which fails when the name is taken, then the old name removed.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOTSUP) {
        return LastError();
    }
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        return LastError();
    }
    if (::unlinkat(folder, from.c_str(), 0) != 0) {
        return LastError();
    }
    return true;
}

// Whether copy_file_range refuses the two files, so that they are copied through a buffer.
bool CopyRefused(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == ENOTSUP;
}

TFileStatus CopyInBlocks(int source, std::uint64_t from, int target, std::uint64_t to,
                         std::uint64_t length) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(
        std::min<std::uint64_t>(length, TPosixFileServices::CopyBufferSize)));
    while (length > 0) {
        const auto part = std::span(buffer).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size())));
        if (auto failed =
                ReadAllAt(from, part, [source](std::uint64_t at, std::span<std::uint8_t> rest) {
                    return ::pread(source, rest.data(), rest.size(), static_cast<off_t>(at));
                })) {
            return failed;
        }
        if (auto failed = WriteAllAt(
                to, part, [target](std::uint64_t at, std::span<const std::uint8_t> rest) {
                    return ::pwrite(target, rest.data(), rest.size(), static_cast<off_t>(at));
                })) {
            return failed;
        }
        from += part.size();
        to += part.size();
        length -= part.size();
    }
    return std::nullopt;
}

} // namespace

TFileResult<std::optional<TFileHandle>> TPosixFileServices::CreateNewFile(TFolderHandle folder,
                                                                          const std::string& name) {
    if (!IsNameInFolder(name)) {
        return TFileError::FromTable(ecInvalidFilename);
    }
    const int descriptor =
        ::openat(FolderDescriptor(folder), name.c_str(),
                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return std::optional<TFileHandle>();
        }
        return LastError();
    }
    return std::optional(TFileHandle{descriptor});
}

TFileStatus TPosixFileServices::FlushFile(TFileHandle file) {
    return StatusOf(Retried([file] { return ::fsync(Descriptor(file)); }));
}

TFileResult<bool> TPosixFileServices::RenameNewFile(TFolderHandle folder, TFileHandle file,
                                                    const std::string& from, const std::string& to,
                                                    bool replace) {
    if (!IsNameInFolder(from) || !IsNameInFolder(to)) {
        return TFileError::FromTable(ecInvalidFilename);
    }
    const int descriptor = FolderDescriptor(folder);
    // Someone who may write to the folder could have put another file under the temporary name.
    const auto reaches = NameReaches(descriptor, from, file);
    if (!reaches) {
        return reaches.Error();
    }
    if (!*reaches) {
        return TFileError::FromTable(ecFileNotFound);
    }
    if (replace) {
        if (::renameat(descriptor, from.c_str(), descriptor, to.c_str()) != 0) {
            return LastError();
        }
    } else {
        const auto renamed = RenameWithoutReplacing(descriptor, from, to);
        if (!renamed || !*renamed) {
            return renamed;
        }
    }
    if (Retried([descriptor] { return ::fsync(descriptor); }) != 0 && errno != EINVAL) {
        return LastError();
    }
    return true;
}

TFileStatus TPosixFileServices::RemoveNewFile(TFolderHandle folder, TFileHandle file,
                                              const std::string& name) {
    if (!IsNameInFolder(name)) {
        return TFileError::FromTable(ecInvalidFilename);
    }
    const int descriptor = FolderDescriptor(folder);
    const auto reaches = NameReaches(descriptor, name, file);
    if (!reaches) {
        return reaches.Error();
    }
    if (!*reaches || ::unlinkat(descriptor, name.c_str(), 0) == 0 || errno == ENOENT) {
        return std::nullopt;
    }
    return LastError();
}

TFileStatus TPosixFileServices::CopyRange(TFileHandle source, std::uint64_t from,
                                          TFileHandle target, std::uint64_t to,
                                          std::uint64_t length) {
    const int in = Descriptor(source);
    const int out = Descriptor(target);
    while (length > 0 && !CopyThroughBuffer) {
        auto inAt = static_cast<off_t>(from);
        auto outAt = static_cast<off_t>(to);
        // One call moves at most about 2 GiB; a clone may move it at once.
        const auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(length, 1ULL << 30));
        const ssize_t moved = ::copy_file_range(in, &inAt, out, &outAt, asked, 0);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0 && CopyRefused(errno)) {
            break;
        }
        if (moved < 0) {
            return LastError();
        }
        if (moved == 0) {
            // The source ended, or the target takes no more: the buffer's way tells which.
            break;
        }
        from += static_cast<std::uint64_t>(moved);
        to += static_cast<std::uint64_t>(moved);
        length -= static_cast<std::uint64_t>(moved);
    }
    return CopyInBlocks(in, from, out, to, length);
}

} // namespace fourmend
