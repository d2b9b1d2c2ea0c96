// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder calls of the Windows file services. A folder is listed through its handle with
// GetFileInformationByHandleEx, whose batches already carry each entry's attributes, reparse tag
// and file ID, so that no entry costs a call of its own. A subfolder is opened by its path, as
// Windows opens nothing relative to a handle through kernel32, with its own reparse point
// rather than what that points to; the caller checks that it reached the folder the listing
// gave.

#include "OwnedHandle.h"
#include "WideText.h"
#include "WindowsFileServices.h"
#include "WindowsPath.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>
#include <windows.h>

namespace fourmend {

namespace {

// Bytes one listing call fills; the entries it holds vary with their names' lengths.
constexpr std::size_t ListingBufferSize = 64 * 1024;

// An open folder: its handle, its path for opening its subfolders, and the volume that gives its
// entries' identities, with the buffer its listing is read into.
struct TWindowsFolder {
    TOwnedHandle Handle;
    std::string Path;
    std::uint64_t Volume = 0;
    std::vector<std::byte> Listing = std::vector<std::byte>(ListingBufferSize);
};

TWindowsFolder* FolderOf(TFolderHandle folder) {
    return reinterpret_cast<TWindowsFolder*>(static_cast<std::intptr_t>(folder.Value));
}

TFileError LastError() {
    return FileErrorFromWindows(::GetLastError());
}

// The path of `name` in the folder at `folder`, as the walk writes it too: "D:" stays relative
// to that drive's current folder, and a separator at the end is not doubled.
std::string ChildPath(const std::string& folder, const std::string& name) {
    const bool joined = folder.empty() || folder.ends_with('\\') || folder.ends_with('/') ||
                        (folder.size() == 2 && folder[1] == ':');
    return folder + (joined ? "" : "\\") + name;
}

// Opens the folder at `path` for listing; `flags` add to backup semantics, which a folder needs
// to be opened at all. The folder is shared with every other program, as Explorer shares it.
// None when what the path reaches is no folder.
TFileResult<TChildFolder> OpenListing(const std::string& path, DWORD flags) {
    const auto widePath = WindowsPath(path);
    if (!widePath) {
        return widePath.Error();
    }
    auto handle = OwnUnlessInvalid<TOwnedHandle>(
        ::CreateFileW(widePath->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
    if (!handle) {
        return LastError();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle.get(), &information)) {
        return LastError();
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return TChildFolder();
    }
    auto folder = std::make_unique<TWindowsFolder>();
    folder->Handle = std::move(handle);
    folder->Path = path;
    folder->Volume = information.dwVolumeSerialNumber;
    const TFileIdentity identity{.Device = information.dwVolumeSerialNumber,
                                 .Index = (std::uint64_t{information.nFileIndexHigh} << 32) |
                                          information.nFileIndexLow};
    return TChildFolder(TOpenedFolder{
        .Handle = {static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(folder.release()))},
        .Identity = identity});
}

} // namespace

TFolderEntryKind FolderEntryKind(std::uint32_t attributes, std::uint32_t reparseTag) {
    using enum TFolderEntryKind;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag)) {
        return fkLink;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return fkFolder;
    }
    // No device is listed in a folder: whatever is no folder is a file.
    return fkRegularFile;
}

TFileResult<TOpenedFolder> TWindowsFileServices::OpenFolder(const std::string& path) {
    // A folder the user names is reached as any name the user gives, through links too.
    const auto opened = OpenListing(path, 0);
    if (!opened) {
        return opened.Error();
    }
    if (!*opened) {
        return FileErrorFromWindows(ERROR_DIRECTORY);
    }
    return **opened;
}

// A file, or a link to a file, in the listed folder's place is no folder; a link to a folder is
// one, of another identity, which the caller tells from the listed folder.
TFileResult<TChildFolder> TWindowsFileServices::OpenChildFolder(TFolderHandle parent,
                                                                const std::string& name) {
    return OpenListing(ChildPath(FolderOf(parent)->Path, name), FILE_FLAG_OPEN_REPARSE_POINT);
}

TFileStatus TWindowsFileServices::ReadFolder(TFolderHandle folder, const TEntryNameFilter& wanted,
                                             TFolderBatch& batch) {
    TWindowsFolder& open = *FolderOf(folder);
    batch.Entries.clear();
    batch.End = false;
    if (!::GetFileInformationByHandleEx(open.Handle.get(), FileIdBothDirectoryInfo,
                                        open.Listing.data(),
                                        static_cast<DWORD>(open.Listing.size()))) {
        if (::GetLastError() == ERROR_NO_MORE_FILES) {
            batch.End = true;
            return std::nullopt;
        }
        return LastError();
    }
    for (std::size_t offset = 0;;) {
        const auto& entry =
            *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(open.Listing.data() + offset);
        const std::wstring_view wideName(entry.FileName, entry.FileNameLength / sizeof(WCHAR));
        if (wideName != L"." && wideName != L"..") {
            // The reparse tag is where the extended attributes' size is otherwise.
            const TFolderEntryKind kind = FolderEntryKind(entry.FileAttributes, entry.EaSize);
            std::string name = Utf8FromWide(wideName);
            if (kind == TFolderEntryKind::fkFolder || wanted(name)) {
                batch.Entries.push_back(
                    {.Name = std::move(name),
                     .Kind = kind,
                     .Identity = {.Device = open.Volume,
                                  .Index = static_cast<std::uint64_t>(entry.FileId.QuadPart)}});
            }
        }
        if (entry.NextEntryOffset == 0) {
            break;
        }
        offset += entry.NextEntryOffset;
    }
    return std::nullopt;
}

TFileStatus TWindowsFileServices::CloseFolder(TFolderHandle folder) {
    // The handle is closed with the folder, whatever the close reports.
    const std::unique_ptr<TWindowsFolder> open(FolderOf(folder));
    if (!::CloseHandle(open->Handle.release())) {
        return LastError();
    }
    return std::nullopt;
}

int TWindowsFileServices::CompareNames(std::string_view a, std::string_view b) const {
    const std::wstring wideA = WideShowingInvalid(a);
    const std::wstring wideB = WideShowingInvalid(b);
    // Ordinal, with the file system's own case mapping, so that no language's rules move names.
    switch (::CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                   static_cast<int>(wideB.size()), TRUE)) {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_GREATER_THAN:
        return 1;
    default:
        return 0;
    }
}

// A new file is made by its path in the folder, never through a reparse point at its name: with
// CREATE_NEW whatever has the name already, a link too, makes the call fail. The handle may
// delete the file, which its rename and its removal go through.
TFileResult<std::optional<TFileHandle>>
TWindowsFileServices::CreateNewFile(TFolderHandle folder, const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) {
        return FileErrorFromWindows(ERROR_INVALID_NAME);
    }
    const auto widePath = WindowsPath(ChildPath(FolderOf(folder)->Path, name));
    if (!widePath) {
        return widePath.Error();
    }
    const HANDLE handle =
        ::CreateFileW(widePath->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return std::optional<TFileHandle>();
        }
        return FileErrorFromWindows(error);
    }
    return std::optional(TFileHandle{reinterpret_cast<std::intptr_t>(handle)});
}

// Renamed through the handle to the new name's path in the folder: a name alone would be taken
// as relative to the current folder. NTFS writes the change to its journal, so the folder has no
// flush of its own.
TFileResult<bool> TWindowsFileServices::RenameNewFile(TFolderHandle folder, TFileHandle file,
                                                      const std::string& /*from*/,
                                                      const std::string& to, bool replace) {
    if (to.empty() || to.find_first_of("\\/:") != std::string::npos) {
        return FileErrorFromWindows(ERROR_INVALID_NAME);
    }
    const auto wideName = WindowsPath(ChildPath(FolderOf(folder)->Path, to));
    if (!wideName) {
        return wideName.Error();
    }
    const std::size_t nameBytes = wideName->size() * sizeof(WCHAR);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, wideName->data(), nameBytes);
    if (!::SetFileInformationByHandle(
            reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file.Value)), FileRenameInfo,
            rename, static_cast<DWORD>(buffer.size()))) {
        const DWORD error = ::GetLastError();
        if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            return false;
        }
        return FileErrorFromWindows(error);
    }
    return true;
}

// Marked for deletion through the handle, so that only the file made is removed, whatever has
// its name now; it goes when the handle is closed.
TFileStatus TWindowsFileServices::RemoveNewFile(TFolderHandle /*folder*/, TFileHandle file,
                                                const std::string& /*name*/) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(
            reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file.Value)), FileDispositionInfo,
            &disposition, sizeof disposition)) {
        return LastError();
    }
    return std::nullopt;
}

} // namespace fourmend
