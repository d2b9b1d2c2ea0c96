// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

namespace fourmend {

// Whether a name that a folder walk found still reaches the regular file the walk saw there
// (`walkSaw`), by the attributes that a query of the name gave now. Where it does, the identity in
// `attributes` is set to the file that the name is to open: the walk's, or, for a file mounted
// over the name, whose listed number was that of the file it covers, the file's own from the
// query. Another file renamed over the name since the walk is no mount, and fails.
bool StillReachesFileWalkSaw(TFileAttributes& attributes, const TFileIdentity& walkSaw);

} // namespace fourmend
