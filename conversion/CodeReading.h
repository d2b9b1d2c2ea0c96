// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileError.h"
#include "FileServices.h"
#include "HandlerCode.h"
#include "MediaFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fourmend {

enum class TCodeReadingKind {
    crCode,           // Code holds the four bytes at CodeOffset, where the header has them
    crTooShort,       // Size is too small to hold a code
    crNotAvi,         // not a RIFF file of the AVI form
    crDamagedHeader,  // an AVI header cut short or whose sizes do not fit
    crNoVideoStream,  // an AVI header without a video stream
    crNotRegularFile, // a directory, device, pipe or socket: never opened
    crChanged,        // the name reached something other than a regular file when opened
    crNotOpened,      // Error says why the file or its attributes could not be had
    crFailed,         // Error says why the size or the code could not be read
};

struct TCodeReading {
    TCodeReadingKind Kind = TCodeReadingKind::crNotOpened;
    std::optional<THandlerCode> Code;
    std::optional<std::uint64_t> CodeOffset;
    std::optional<std::uint64_t> Size;
    // With a code: the video's and audio's format, when the header says it.
    std::optional<TMediaFormat> Format;
    std::optional<TFileError> Error;
    // With crNotRegularFile: the name is a folder's.
    bool Folder = false;
};

// Reads the handler code of one file, opened for reading only: nothing is written or changed.
// With `walkSaw`, the file a folder walk found under the name, a name that reaches another file
// by now is not read (crChanged).
TCodeReading ReadHandlerCode(TFileServices& services, const std::string& path,
                             const std::optional<TFileIdentity>& walkSaw = std::nullopt);

} // namespace fourmend
