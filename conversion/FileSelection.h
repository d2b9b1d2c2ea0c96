// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// The files a run is to deal with, in order. A file that a folder walk found comes with the
// file the walk saw under its name, so that the run deals with that file only; a name the user
// gave has none and is looked up by the run alone.
struct TFileSelection {
    std::vector<std::string> Paths;
    // Empty, or one entry per path.
    std::vector<std::optional<TFileIdentity>> Identities;

    // The file the walk saw under the name at `index`, if any.
    std::optional<TFileIdentity> IdentityAt(std::size_t index) const {
        return index < Identities.size() ? Identities[index] : std::nullopt;
    }
};

} // namespace fourmend
