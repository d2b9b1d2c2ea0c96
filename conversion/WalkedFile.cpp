// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WalkedFile.h"

namespace fourmend {

// Decides whether a walked name may still be opened, and leaves the identity to open in the
// caller's attributes.
bool StillReachesFileWalkSaw(TFileAttributes& attributes, const TFileIdentity& walkSaw) {
    if (!attributes.RegularFile) {
        return false;
    }
    if (attributes.MountRoot && attributes.Identity) {
        return true;
    }
    if (attributes.Identity && *attributes.Identity != walkSaw) {
        return false;
    }
    // A query that gave no identity passes too, and takes the walk's.
    attributes.Identity = walkSaw;
    return true;
}

} // namespace fourmend
