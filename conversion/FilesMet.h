// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace fourmend {

// How a file was met before in a run: the place in the selection of the name that dealt with it,
// or while no name could, of the first name that met it.
struct TEarlierMeeting {
    std::size_t Index = 0;
    bool DealtWith = false;
};

// The files a run has met, each with a place in the selection, so that a file reached again by
// another name is dealt with once. A file is dealt with once a name of it was processed or failed
// for a reason of the file itself; a name that could not open it leaves the next name free to
// try. An open-addressing table of identities and places, with no copies of names: a run over a
// whole collection notes every file, so the table is made once for the selection's size rather
// than grown a node per file.
class TFilesMet {
public:
    // Room for `files` files without growing.
    explicit TFilesMet(std::size_t files);

    // Notes the file at `index` of the selection, unless it was met before: then says how.
    std::optional<TEarlierMeeting> Meet(const TFileIdentity& identity, std::size_t index);

    // Notes that the name at `index` dealt with the file, which Meet() has noted.
    void DealtWith(const TFileIdentity& identity, std::size_t index);

private:
    struct TSlot {
        TFileIdentity Identity;
        std::size_t Place = 0; // index + 1; 0 marks a free slot
        bool DealtWith = false;
    };

    // The slot that holds `identity`, or the free slot where it goes.
    TSlot& SlotOf(const TFileIdentity& identity);

    void Grow();

    std::vector<TSlot> Slots;
    std::size_t Used = 0;
};

} // namespace fourmend
