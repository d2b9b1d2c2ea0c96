// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviHeader.h"
#include "FileServices.h"
#include "HandlerCode.h"

#include <cstdint>
#include <optional>

namespace fourmend {

// What the header of an open file says: where its code lies and which it is, when it has one.
struct TCodePlace {
    TAviHeaderKind Kind = TAviHeaderKind::ahDamaged; // never ahNeedMore
    std::uint64_t Offset = 0;
    THandlerCode Code{};
    // What the header says of the video and audio, when it could be read whole.
    std::optional<TMediaFormat> Format;
};

// Reads the header of the open file of `size` bytes from its start, in one read of at most
// FirstHeaderRead bytes for most files and in a few more, up to MaxHeaderBytes in all, for a
// longer header, and finds the handler code of its first video stream.
TFileResult<TCodePlace> ReadCodePlace(TFileServices& services, TFileHandle file,
                                      std::uint64_t size);

} // namespace fourmend
