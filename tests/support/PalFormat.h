// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MediaFormat.h"

namespace fourmend::testing {

// A PAL recording's format: 720x576 at 25 fps, DIV3, with MP3 sound.
inline const TMediaFormat Pal{.Width = 720,
                              .Height = 576,
                              .Rate = 25,
                              .Scale = 1,
                              .Compression = CapturedCode,
                              .Audio = TAudioFormat{.FormatTag = 0x55,
                                                    .Channels = 2,
                                                    .SampleRate = 48000,
                                                    .BitsPerSample = 0,
                                                    .BlockAlign = 1}};

// Pal with `change` made to it.
template <typename TChange> TMediaFormat PalWith(TChange change) {
    TMediaFormat format = Pal;
    change(format);
    return format;
}

} // namespace fourmend::testing
