// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileGuards.h"

#include <utility>

namespace fourmend {

TOpenFile::~TOpenFile() {
    if (Open) {
        // A close that fails while another error is on its way cannot be reported as well.
        (void)Services.Close(Handle);
    }
}

TFileStatus TOpenFile::Close() {
    Open = false;
    return Services.Close(Handle);
}

TReadOnlyGuard::TReadOnlyGuard(TFileServices& services, TFileHandle file, TFileAttributes original)
    : Services(services), File(file), Original(std::move(original)),
      ClearStatus(Services.ClearReadOnly(File, Original)) {}

TReadOnlyGuard::~TReadOnlyGuard() {
    // Reached only when another error is on its way, which a failure here cannot replace.
    (void)Restore();
}

TFileStatus TReadOnlyGuard::Restore() {
    if (!Cleared() || Restored) {
        return std::nullopt;
    }
    Restored = true;
    return Services.SetAttributes(File, Original);
}

} // namespace fourmend
