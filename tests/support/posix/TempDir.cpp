// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempDir.h"

#include "HandlerCode.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fourmend::testing {

// Gives tests their files and folders: temporary directories removed with their owner, whole-file
// reading and writing, modes, times, and folder chains too deep for a single path lookup. Most
// failures are thrown as std::runtime_error, but ReadFile returns no bytes for a file it cannot
// open. CodeAt builds on ReadFile, ModeOf on StatOf and MakeDeepFolders on InFolder. InFolder
// moves the current folder of the whole process, so other threads must not rely on relative paths
// while it runs.
TTempDir::TTempDir() : TTempDir(std::filesystem::temp_directory_path().string()) {}

TTempDir::TTempDir(const std::string& parent) {
    std::string pattern = (std::filesystem::path(parent) / "fourmend-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` has to be writable and
    // afterwards holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    Root = pattern;
}

TTempDir::~TTempDir() {
    // The overload with an error code is used because an exception must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open ends up here as well, since the write then fails on the same stream.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() < limit; ++it) {
        bytes.push_back(static_cast<std::uint8_t>(*it));
    }
    return bytes;
}

std::string CodeAt(const std::string& path) {
    // Only as far as the code: some test files are sparse and gibibytes long.
    return CodeIn(ReadFile(path, MinimumFileSize));
}

struct stat StatOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot stat " + path);
    }
    return status;
}

mode_t ModeOf(const std::string& path) {
    // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100644
    // becomes 0644.
    return StatOf(path).st_mode & 07777;
}

time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value leaves it to mktime to work out whether daylight saving time applies.
    local.tm_isdst = -1;
    return ::mktime(&local);
}

void SetModificationTime(const std::string& path, time_t seconds, long nanoseconds) {
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    const struct timespec times[2] = {{.tv_sec = seconds, .tv_nsec = nanoseconds},
                                      {.tv_sec = seconds, .tv_nsec = nanoseconds}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot set the time of " + path);
    }
}

void InFolder(const std::string& folder, const std::function<void()>& work) {
    // O_PATH gives a descriptor to come back to even where the folder itself may not be read.
    const int before = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (before < 0) {
        throw std::runtime_error("cannot hold the current folder");
    }
    // Going back sits in a destructor so that it also happens when a step or `work` throws.
    struct TBack {
        int Folder;
        ~TBack() {
            (void)::fchdir(Folder);
            ::close(Folder);
        }
    } back{before};
    if (folder.starts_with('/') && ::chdir("/") != 0) {
        throw std::runtime_error("cannot go to /");
    }
    // For "/a//b" the names are "", "a", "" and "b", and the empty ones are skipped. After the
    // last name find returns npos, which min turns into the length, so the loop ends.
    std::size_t start = 0;
    while (start < folder.size()) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string name = folder.substr(start, end - start);
        if (!name.empty() && ::chdir(name.c_str()) != 0) {
            throw std::runtime_error("cannot go into " + name);
        }
        start = end + 1;
    }
    work();
}

std::string MakeDeepFolders(const std::string& under, const std::string& name, int levels) {
    InFolder(under, [&] {
        for (int level = 0; level < levels; ++level) {
            if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0) {
                throw std::runtime_error("cannot make " + name);
            }
        }
    });
    // The path is only put together as text: "/t", "d" and 3 levels give "/t/d/d/d".
    std::string path = under;
    for (int level = 0; level < levels; ++level) {
        path += "/" + name;
    }
    return path;
}

int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        // The descriptor that the iteration itself holds is counted too, so compare two counts
        // rather than reading one as exact.
        ++count;
    }
    return count;
}

} // namespace fourmend::testing
