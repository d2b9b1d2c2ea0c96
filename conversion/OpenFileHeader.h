// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviHeader.h"
#include "FileServices.h"
#include "HandlerCode.h"
#include "HeaderVerdict.h"

#include <cstdint>
#include <optional>

namespace fourmend {

// What the header of an open file says: where its code lies and which it is, when it has one.
struct TOpenFileHeader {
    THeaderVerdict Verdict = THeaderVerdict::hvDamaged;
    // With hvCode: where the code lies, and the code.
    std::uint64_t CodeOffset = 0;
    THandlerCode Code{};
    // What the header says of the video and audio, when it could be read whole.
    std::optional<TMediaFormat> Format;
};

// Reads the header of the open file of `size` bytes through its handle, from its start, in one
// read of at most FirstHeaderRead bytes for most files and in a few more, up to MaxHeaderBytes in
// all, for a longer header, and finds the handler code of its first video stream. A file too
// short to hold a code is not read at all.
TFileResult<TOpenFileHeader> ReadOpenFileHeader(TFileServices& services, TFileHandle file,
                                                std::uint64_t size);

} // namespace fourmend
