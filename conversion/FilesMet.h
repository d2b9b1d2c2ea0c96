// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace fourmend {

// The files a run has met, each with the place in the selection where it was met first, so that
// a file reached again by another name is dealt with once. An open-addressing table of identities
// and places, with no copies of names: a run over a whole collection notes every file, so the
// table is made once for the selection's size rather than grown a node per file.
class TFilesMet {
public:
    // Room for `files` files without growing.
    explicit TFilesMet(std::size_t files);

    // Notes the file at `index` of the selection, unless it was met before: then says where.
    std::optional<std::size_t> MeetFirst(const TFileIdentity& identity, std::size_t index);

private:
    struct TSlot {
        TFileIdentity Identity;
        std::size_t Place = 0; // index + 1; 0 marks a free slot
    };

    void Grow();

    std::vector<TSlot> Slots;
    std::size_t Used = 0;
};

} // namespace fourmend
