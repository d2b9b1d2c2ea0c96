// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileList.h"

#include "OutcomeText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fourmend {

namespace {

// Lists are read a chunk at a time, straight into a buffer of this size.
constexpr std::size_t ChunkSize = 16 * 1024;

// Reads the next chunk of `list` into `chunk`; the bytes read, 0 at the end.
std::size_t ReadChunk(std::istream& list, std::array<char, ChunkSize>& chunk) {
    list.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return static_cast<std::size_t>(list.gcount());
}

// How many names a list that can be read twice holds at most, counted in a first pass; 0 for a
// list that can be read only once. Knowing it lets the names go into memory in one allocation.
std::size_t CountNames(std::istream& list, char separator, std::array<char, ChunkSize>& chunk) {
    const int errorBefore = errno;
    const std::istream::pos_type start = list.tellg();
    if (start == std::istream::pos_type(-1)) {
        errno = errorBefore; // a pipe cannot tell its position, which is no failure to read it
        return 0;
    }
    std::size_t separators = 0;
    for (std::size_t size; (size = ReadChunk(list, chunk)) > 0;) {
        separators += static_cast<std::size_t>(std::count(
            chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(size), separator));
    }
    list.clear(list.rdstate() & std::ios::badbit);
    list.seekg(start);
    return separators + 1;
}

} // namespace

void ReadFileList(std::istream& list, char separator, std::vector<std::string>& files) {
    std::array<char, ChunkSize> chunk;
    files.reserve(files.size() + CountNames(list, separator, chunk));
    // The start of a name that the end of a chunk cut off.
    std::string started;
    for (std::size_t size; (size = ReadChunk(list, chunk)) > 0;) {
        const char* begin = chunk.data();
        const char* const end = begin + size;
        for (const char* stop;
             (stop = static_cast<const char*>(std::memchr(begin, separator, end - begin))) !=
             nullptr;
             begin = stop + 1) {
            if (!started.empty()) {
                started.append(begin, stop);
                files.push_back(std::move(started));
                started.clear();
            } else if (stop > begin) {
                files.emplace_back(begin, stop);
            }
        }
        started.append(begin, end);
    }
    if (!started.empty()) {
        files.push_back(std::move(started));
    }
}

std::optional<std::string> ReadFileList(const std::string& path, char separator,
                                        std::istream* standardInput,
                                        std::vector<std::string>& files) {
    const auto failed = [&path](const char* what) {
        const std::string list = path == "-" ? "from standard input" : PrintablePath(path);
        return std::string("cannot ") + what + " the file list " + list + ": " +
               std::generic_category().message(errno);
    };
    std::ifstream file;
    std::istream* list = standardInput;
    if (path != "-") {
        // A path of UTF-8 characters: Windows opens it by its UTF-16 name, POSIX by these bytes.
        file.open(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
        if (!file) {
            return failed("open");
        }
        list = &file;
    }
    if (list == nullptr) {
        return std::nullopt;
    }
    // A failed read ends the list as its end would; only errno tells the two apart.
    errno = 0;
    ReadFileList(*list, separator, files);
    if (list->bad() || errno != 0) {
        return failed("read");
    }
    return std::nullopt;
}

} // namespace fourmend
