// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PathLookup.h"

#include "PosixFileServices.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace fourmend {

TFileResult<TPathLookup> TPathLookup::Of(const std::string& path) {
    std::size_t start = 0;
    TPathLookup lookup(AT_FDCWD, path.c_str());
    while (path.size() - start >= PATH_MAX) {
        // The longest piece that ends before a separator and is shorter than PATH_MAX; a name
        // is never that long, so one is there unless the path is not valid.
        const std::size_t cut = path.rfind('/', start + PATH_MAX - 1);
        if (cut == std::string::npos || cut < start) {
            return FileErrorFromErrno(ENAMETOOLONG);
        }
        const std::string piece = cut == start ? "/" : path.substr(start, cut - start);
        // O_PATH: a folder on the way needs to be searched only, not read.
        const int next = ::openat(lookup.Held, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            return FileErrorFromErrno(errno);
        }
        if (lookup.Held != AT_FDCWD) {
            ::close(lookup.Held);
        }
        lookup.Held = next;
        start = path.find_first_not_of('/', cut);
        if (start == std::string::npos) {
            // The path ends in separators: the folder reached is what it names.
            lookup.RestOfPath = ".";
            return lookup;
        }
        lookup.RestOfPath = path.c_str() + start;
    }
    return lookup;
}

TPathLookup::TPathLookup(TPathLookup&& other) noexcept
    : Held(other.Held), RestOfPath(other.RestOfPath) {
    other.Held = AT_FDCWD;
}

TPathLookup::~TPathLookup() {
    if (Held != AT_FDCWD) {
        ::close(Held);
    }
}

} // namespace fourmend
