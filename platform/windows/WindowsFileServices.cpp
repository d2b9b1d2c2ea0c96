// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsFileServices.h"

#include "FileTimeTicks.h"
#include "OwnedHandle.h"
#include "TransferInPieces.h"
#include "WindowsPath.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>
#include <windows.h>

namespace fourmend {

namespace {

// The attributes that can be set; the others of the word (directory, compressed,
// reparse point...) are the file system's own and cannot be set that way.
constexpr DWORD SettableAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                     FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_TEMPORARY;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Native(TFileHandle file) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file.Value));
}

TFileError LastError() {
    return FileErrorFromWindows(::GetLastError());
}

// The count of bytes that one ReadFile or WriteFile call moved, or the error it failed with.
TFileResult<std::size_t> CountOrError(std::uint32_t moved, std::uint32_t error) {
    if (error != 0) {
        return FileErrorFromWindows(error);
    }
    return std::size_t{moved};
}

// Opens an existing file or directory with the access and sharing asked for.
TFileResult<TOwnedHandle> OpenExisting(const std::string& path, DWORD access, DWORD share,
                                       DWORD flags) {
    const auto widePath = WindowsPath(path);
    if (!widePath) {
        return widePath.Error();
    }
    auto handle = OwnUnlessInvalid<TOwnedHandle>(
        ::CreateFileW(widePath->c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!handle) {
        return LastError();
    }
    return handle;
}

TFileStatus SetAttributeWord(TFileHandle file, DWORD word) {
    // No settable attribute at all is said with FILE_ATTRIBUTE_NORMAL, the documented form; the
    // times of zero stay as they are.
    FILE_BASIC_INFO basic{};
    const DWORD settable = word & SettableAttributes;
    basic.FileAttributes = settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(Native(file), FileBasicInfo, &basic, sizeof basic)) {
        return LastError();
    }
    return std::nullopt;
}

TFileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return TFileIdentity{.Device = information.dwVolumeSerialNumber,
                         .Index = (std::uint64_t{information.nFileIndexHigh} << 32) |
                                  information.nFileIndexLow};
}

TFileTime TimeOf(const FILETIME& time) {
    return FileTimeFromTicks((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

TFileTime LastWriteOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return TimeOf(information.ftLastWriteTime);
}

// The time as a FILETIME, or nothing when it lies outside what a FILETIME can hold.
std::optional<FILETIME> FileTimeOf(const TFileTime& time) {
    const auto ticks = TicksFromFileTime(time);
    if (!ticks) {
        return std::nullopt;
    }
    FILETIME native{};
    native.dwLowDateTime = static_cast<DWORD>(*ticks);
    native.dwHighDateTime = static_cast<DWORD>(*ticks >> 32);
    return native;
}

TFileAttributes AttributesOf(const BY_HANDLE_FILE_INFORMATION& information) {
    const DWORD word = information.dwFileAttributes;
    return TFileAttributes{
        .Word = word,
        .ReadOnly = (word & FILE_ATTRIBUTE_READONLY) != 0,
        .RegularFile = (word & FILE_ATTRIBUTE_DIRECTORY) == 0,
        .Folder = (word & FILE_ATTRIBUTE_DIRECTORY) != 0,
        .Identity = IdentityOf(information),
    };
}

// The span's length as one call's byte count; longer spans are refused, never cut short.
std::optional<DWORD> ByteCount(std::size_t size) {
    if (size > std::numeric_limits<DWORD>::max()) {
        return std::nullopt;
    }
    return static_cast<DWORD>(size);
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// What the file or directory at `path` says of itself, through a handle that may read its
// attributes only, which conflicts with no other program's sharing; backup semantics let a
// directory be opened as well, so that it can be told apart. None for a device, console or pipe,
// which holds no file to read or write.
TFileResult<std::optional<BY_HANDLE_FILE_INFORMATION>> InformationOf(const std::string& path) {
    const auto file =
        OpenExisting(path, FILE_READ_ATTRIBUTES, ShareAll, FILE_FLAG_BACKUP_SEMANTICS);
    if (!file) {
        return file.Error();
    }
    const HANDLE handle = file->get();
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        return std::optional<BY_HANDLE_FILE_INFORMATION>();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) {
        return LastError();
    }
    return std::optional(information);
}

} // namespace

TFileError FileErrorFromWindows(std::uint32_t error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
        return TFileError::FromTable(static_cast<int>(error));
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return TFileError::FromTable(ecDiskFull);
    default:
        return TFileError::Unlisted(static_cast<int>(error));
    }
}

TFileResult<TFileAttributes> TWindowsFileServices::GetAttributes(const std::string& path) {
    const auto information = InformationOf(path);
    if (!information) {
        return information.Error();
    }
    if (!*information) {
        // Nothing to read or write, and nothing to put back.
        return TFileAttributes{.Word = 0, .ReadOnly = false, .RegularFile = false};
    }
    return AttributesOf(**information);
}

TFileResult<TFileDate> TWindowsFileServices::GetLastWriteTime(const std::string& path) {
    const auto information = InformationOf(path);
    if (!information) {
        return information.Error();
    }
    if (!*information) {
        // Never rewritten, so its date is never given back.
        return FileErrorFromWindows(ERROR_BAD_FILE_TYPE);
    }
    return TFileDate{.LastWrite = LastWriteOf(**information),
                     .Identity = IdentityOf(**information)};
}

TFileResult<TFileHandle> TWindowsFileServices::Open(const std::string& path, TOpenAccess access) {
    const auto widePath = WindowsPath(path);
    if (!widePath) {
        return widePath.Error();
    }
    // Writing the attributes and the date needs no access to the file's bytes, so a read-only
    // file is opened for that alone; GENERIC_WRITE includes it.
    DWORD rights = GENERIC_READ;
    if (access == TOpenAccess::oaReadWrite) {
        rights |= GENERIC_WRITE;
    } else if (access == TOpenAccess::oaReadAndAttributes) {
        rights |= FILE_WRITE_ATTRIBUTES;
    }
    const HANDLE handle =
        ::CreateFileW(widePath->c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    // Only a file on disk is ever read or written, even if the path was swapped for a device
    // after its attributes were checked.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return FileErrorFromWindows(ERROR_BAD_FILE_TYPE);
    }
    return TFileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

TFileResult<TFileInfo> TWindowsFileServices::GetInfo(TFileHandle file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(Native(file), &information)) {
        return LastError();
    }
    return TFileInfo{.Attributes = AttributesOf(information),
                     .Size = (std::uint64_t{information.nFileSizeHigh} << 32) |
                             information.nFileSizeLow,
                     .LastWrite = LastWriteOf(information),
                     .LastAccess = TimeOf(information.ftLastAccessTime)};
}

TFileStatus TWindowsFileServices::SetAttributes(TFileHandle file,
                                                const TFileAttributes& attributes) {
    return SetAttributeWord(file, attributes.Word);
}

TFileStatus TWindowsFileServices::ClearReadOnly(TFileHandle file,
                                                const TFileAttributes& attributes) {
    return SetAttributeWord(file, attributes.Word & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

TFileStatus TWindowsFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                         std::span<std::uint8_t> buffer) {
    const auto count = ByteCount(buffer.size());
    if (!count) {
        return FileErrorFromWindows(ERROR_INVALID_PARAMETER);
    }
    return ReadAllAt(offset, buffer, [file](std::uint64_t at, std::span<std::uint8_t> rest) {
        OVERLAPPED position = At(at);
        DWORD read = 0;
        if (!::ReadFile(Native(file), rest.data(), static_cast<DWORD>(rest.size()), &read,
                        &position)) {
            return TReadCall{.Read = read, .Error = ::GetLastError()};
        }
        return TReadCall{.Read = read};
    });
}

TFileStatus ReadAllAt(std::uint64_t offset, std::span<std::uint8_t> buffer,
                      const TReadSome& readSome) {
    return ReadInPieces(offset, buffer, [&](std::uint64_t at, std::span<std::uint8_t> rest) {
        const TReadCall call = readSome(at, rest);
        // Reading from the end of the file on is the file's end, not a failure of the device.
        if (call.Error == ERROR_HANDLE_EOF) {
            return TFileResult<std::size_t>(TFileError::FromTable(ecReadBeyondEndOfFile));
        }
        return CountOrError(call.Read, call.Error);
    });
}

TFileStatus WriteAllAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                       const TWriteSome& writeSome) {
    return WriteInPieces(offset, bytes, [&](std::uint64_t at, std::span<const std::uint8_t> rest) {
        const TWriteCall call = writeSome(at, rest);
        return CountOrError(call.Moved, call.Error);
    });
}

TFileStatus TWindowsFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                          std::span<const std::uint8_t> bytes) {
    if (!ByteCount(bytes.size())) {
        return FileErrorFromWindows(ERROR_INVALID_PARAMETER);
    }
    return WriteAllAt(offset, bytes, [file](std::uint64_t at, std::span<const std::uint8_t> rest) {
        OVERLAPPED position = At(at);
        DWORD written = 0;
        if (!::WriteFile(Native(file), rest.data(), static_cast<DWORD>(rest.size()), &written,
                         &position)) {
            return TWriteCall{.Moved = written, .Error = ::GetLastError()};
        }
        return TWriteCall{.Moved = written};
    });
}

TFileStatus TWindowsFileServices::Close(TFileHandle file) {
    if (!::CloseHandle(Native(file))) {
        return LastError();
    }
    return std::nullopt;
}

TFileStatus TWindowsFileServices::SetFileTimes(TFileHandle file, const TFileTimes& times) {
    // The last-access time is given too rather than left out (a null pointer), which Windows
    // passes on as "leave as it is": a redirector or a user-mode file system (WinFsp, Dokan) is
    // not bound to honour that as NTFS does, and the time as found costs nothing to give.
    const auto lastAccess = FileTimeOf(times.LastAccess);
    const auto lastWrite = FileTimeOf(times.LastWrite);
    if (!lastAccess || !lastWrite) {
        return FileErrorFromWindows(ERROR_INVALID_PARAMETER);
    }
    if (!::SetFileTime(Native(file), nullptr, &*lastAccess, &*lastWrite)) {
        return LastError();
    }
    return std::nullopt;
}

TFileStatus TWindowsFileServices::FlushFile(TFileHandle file) {
    if (!::FlushFileBuffers(Native(file))) {
        return LastError();
    }
    return std::nullopt;
}

TFileStatus TWindowsFileServices::CopyRange(TFileHandle source, std::uint64_t from,
                                            TFileHandle target, std::uint64_t to,
                                            std::uint64_t length) {
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, CopyBufferSize)));
    while (length > 0) {
        const auto part = std::span(buffer).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size())));
        if (auto failed = ReadAt(source, from, part)) {
            return failed;
        }
        if (auto failed = WriteAt(target, to, part)) {
            return failed;
        }
        from += part.size();
        to += part.size();
        length -= part.size();
    }
    return std::nullopt;
}

} // namespace fourmend
