// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsFileServices.h"

#include <windows.h>

namespace fourmend {

TFileResult<TOpenedFolder> TWindowsFileServices::OpenFolder(const std::string& /*path*/) {
    return FileErrorFromWindows(ERROR_NOT_SUPPORTED);
}

TFileResult<TOpenedFolder> TWindowsFileServices::OpenChildFolder(TFolderHandle /*parent*/,
                                                                 const std::string& /*name*/) {
    return FileErrorFromWindows(ERROR_NOT_SUPPORTED);
}

TFileStatus TWindowsFileServices::ReadFolder(TFolderHandle /*folder*/,
                                             const TEntryNameFilter& /*wanted*/,
                                             TFolderBatch& /*batch*/) {
    return FileErrorFromWindows(ERROR_NOT_SUPPORTED);
}

TFileStatus TWindowsFileServices::CloseFolder(TFolderHandle /*folder*/) {
    return std::nullopt;
}

int TWindowsFileServices::CompareNames(std::string_view a, std::string_view b) const {
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace fourmend
