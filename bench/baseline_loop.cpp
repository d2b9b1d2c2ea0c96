// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a program can do to give files a handler code: for each path, the calls the job
// needs and nothing else. The yardstick that fourmend-cli is measured against.
//
//   baseline-loop CODE FILE...               writes the four bytes of CODE at offset 112 where
//                                            they differ
//   baseline-loop CODE --files-from LIST -0  the same for the names in LIST, each ended by NUL
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives one file the code; false when that failed.
bool Rewrite(const char* path, const char* code) {
    struct stat status {};
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char found[4];
    const bool failed = fstat(fd, &status) == 0 && status.st_size >= 116 &&
                        pread(fd, found, 4, 112) == 4 && std::memcmp(found, code, 4) != 0 &&
                        pwrite(fd, code, 4, 112) != 4;
    close(fd);
    return !failed;
}

// The whole list in one buffer, read with as few calls as its size allows.
bool ReadList(const char* path, std::vector<char>& list) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        return false;
    }
    list.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < list.size()) {
        const ssize_t count = read(fd, list.data() + done, list.size() - done);
        if (count <= 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    close(fd);
    list.resize(done);
    list.push_back('\0'); // ends the last name even when the list does not
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || std::strlen(argv[1]) != 4) {
        return 2;
    }
    const char* code = argv[1];
    int failures = 0;
    if (argc == 5 && std::strcmp(argv[2], "--files-from") == 0 && std::strcmp(argv[4], "-0") == 0) {
        std::vector<char> list;
        if (!ReadList(argv[3], list)) {
            return 2;
        }
        // Each name ends with NUL, so each starts right after the one before.
        for (std::size_t start = 0; start < list.size();) {
            const char* name = list.data() + start;
            start += std::strlen(name) + 1;
            if (*name != '\0') {
                failures += Rewrite(name, code) ? 0 : 1;
            }
        }
    } else {
        for (int i = 2; i < argc; ++i) {
            failures += Rewrite(argv[i], code) ? 0 : 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
