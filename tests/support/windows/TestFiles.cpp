// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestFiles.h"

#include "WideText.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fourmend::testing {

namespace {

// Gives Windows tests their files: temporary folders, whole-file reading and writing, attributes,
// write times and files held open. Paths come in as UTF-8 and pass through NativePath before they
// reach the system. Failed Windows calls are mostly thrown through Failure, which adds the
// thread's last error as it is at that moment, so it belongs close behind the failed call.
// TTempFolder and THeldFile tie a folder and an open handle to the life of an object.
std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": Windows error " +
                              std::to_string(::GetLastError()));
}

// Opens an existing file and does not create a missing one. The caller owns the handle and must
// close it.
HANDLE OpenForTimes(const std::string& path, DWORD access) {
    const HANDLE handle = ::CreateFileW(NativePath(path).c_str(), access, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw Failure("cannot open", path);
    }
    return handle;
}

// Removes a folder with everything in it; the \\?\ form of `path` reaches paths longer than
// MAX_PATH too. Windows deletes no read-only file, so attributes are taken off first.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two would lead back into the same folder or up into its parent.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring child = path + L"\\" + name;
            const DWORD attributes = entry.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(child.c_str());
            } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                // Only real folders are entered. A junction or folder link is removed as a link,
                // so what it points to keeps its contents.
                RemoveTree(child);
            } else {
                ::RemoveDirectoryW(child.c_str());
            }
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(path.c_str());
}

} // namespace

// The text is widened first because a path made from a narrow string on Windows is read in the
// active code page, not as UTF-8.
std::filesystem::path NativePath(const std::string& path) {
    const auto wide = WideFromUtf8(path);
    if (!wide) {
        throw std::runtime_error("not UTF-8: " + path);
    }
    return *wide;
}

TTempFolder::TTempFolder() {
    // One counter serves every thread, so two folders made at the same moment get different
    // numbers.
    static std::atomic<unsigned> made{0};
    const auto base = std::filesystem::temp_directory_path() /
                      (L"fourmend-" + std::to_wstring(::GetCurrentProcessId()) + L"-");
    // A folder that an earlier process of the same number left behind is passed over.
    for (;;) {
        const auto path = base.wstring() + std::to_wstring(made++);
        // Creation fails if the name exists, so success proves the folder is new. Process 1234
        // starts with fourmend-1234-0 and goes on to fourmend-1234-1 if that is taken.
        if (::CreateDirectoryW(path.c_str(), nullptr)) {
            Root = Utf8FromWide(path);
            return;
        }
        // Only a taken name is worth another number; any other error would repeat forever.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            throw Failure("cannot make the folder", Utf8FromWide(path));
        }
    }
}

TTempFolder::~TTempFolder() {
    // The prefix turns C:\T\fourmend-1234-0 into \\?\C:\T\fourmend-1234-0, the form in which
    // Windows accepts very long paths. It needs a full path with backslashes.
    RemoveTree(*WideFromUtf8("\\\\?\\" + Root));
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    // An unreadable file throws, so an empty result means that the file really is empty.
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DWORD AttributesOf(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(NativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        throw Failure("cannot read the attributes of", path);
    }
    return attributes;
}

void SetAttributesOf(const std::string& path, DWORD attributes) {
    if (!::SetFileAttributesW(NativePath(path).c_str(), attributes)) {
        throw Failure("cannot set the attributes of", path);
    }
}

std::uint64_t LastWriteTicks(const std::string& path) {
    const HANDLE handle = OpenForTimes(path, GENERIC_READ);
    FILETIME lastWrite{};
    const BOOL read = ::GetFileTime(handle, nullptr, nullptr, &lastWrite);
    ::CloseHandle(handle);
    // The handle is already closed here, so throwing does not leak it.
    if (!read) {
        throw Failure("cannot read the time of", path);
    }
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301 ticks of 100 ns.
    return (std::uint64_t{lastWrite.dwHighDateTime} << 32) | lastWrite.dwLowDateTime;
}

void SetLastWriteTicks(const std::string& path, std::uint64_t ticks) {
    const HANDLE handle = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
    // The reverse split: the first cast keeps the low 32 bits, the shift brings down the high
    // ones.
    FILETIME lastWrite{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const BOOL set = ::SetFileTime(handle, nullptr, nullptr, &lastWrite);
    ::CloseHandle(handle);
    if (!set) {
        throw Failure("cannot set the time of", path);
    }
}

// `share` says what other openers may still do with the file; 0 refuses them reading, writing and
// deleting.
THeldFile::THeldFile(const std::string& path, DWORD access, DWORD share)
    : Handle(::CreateFileW(NativePath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // Throwing from the constructor means the destructor does not run, so it only ever closes a
    // valid handle.
    if (Handle == INVALID_HANDLE_VALUE) {
        throw Failure("cannot hold", path);
    }
}

THeldFile::~THeldFile() {
    ::CloseHandle(Handle);
}

} // namespace fourmend::testing
