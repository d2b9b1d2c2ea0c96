// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <string>

namespace fourmend {

// Where a path is looked up from: a folder (AT_FDCWD for the current one) and the rest of the
// path, shorter than PATH_MAX, to look up from there with the *at calls. The system refuses to
// look up a path of PATH_MAX bytes or more at once, as a folder walk meets deep in a tree; such a
// path is reached in pieces, each shorter than PATH_MAX, through the folders along it, which are
// opened one after the other, following links as any lookup does; the last is held open. A
// shorter path, the usual one, costs no call and is looked up whole.
class TPathLookup {
public:
    // Borrows `path`, which must outlive the lookup.
    static TFileResult<TPathLookup> Of(const std::string& path);

    TPathLookup(TPathLookup&& other) noexcept;
    TPathLookup& operator=(TPathLookup&&) = delete;
    ~TPathLookup();

    int Folder() const { return Held; }
    const char* Rest() const { return RestOfPath; }

private:
    TPathLookup(int held, const char* rest) : Held(held), RestOfPath(rest) {}

    // A descriptor of its own, or AT_FDCWD.
    int Held;
    const char* RestOfPath;
};

} // namespace fourmend
