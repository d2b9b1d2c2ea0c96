// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileError.h"
#include "FileServices.h"
#include "HandlerCode.h"
#include "HeaderVerdict.h"
#include "MediaFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fourmend {

enum class TCodeReadingKind {
    crHeaderRead,     // Header says what the file's header holds
    crNotRegularFile, // a directory, device, pipe or socket: never opened
    crChanged,        // the name reached something other than a regular file when opened
    crNotOpened,      // Error says why the file or its attributes could not be had
    crFailed,         // Error says why the size or the code could not be read
};

struct TCodeReading {
    TCodeReadingKind Kind = TCodeReadingKind::crNotOpened;
    // With crHeaderRead: what the header says.
    std::optional<THeaderVerdict> Header;
    // With hvCode: the four bytes at CodeOffset, where the header has them.
    std::optional<THandlerCode> Code;
    std::optional<std::uint64_t> CodeOffset;
    std::optional<std::uint64_t> Size;
    // With a code: the video's and audio's format, when the header says it.
    std::optional<TMediaFormat> Format;
    std::optional<TFileError> Error;
    // With crNotRegularFile: the name is a folder's.
    bool Folder = false;
};

// Reads the handler code of the file that `path` names, as the listing does: the name is looked
// at, the file opened for reading only, and nothing is written or changed. With `walkSaw`, the
// file a folder walk found under the name, a name that reaches another file by now is not read
// (crChanged).
TCodeReading ReadHandlerCode(TFileServices& services, const std::string& path,
                             const std::optional<TFileIdentity>& walkSaw = std::nullopt);

} // namespace fourmend
