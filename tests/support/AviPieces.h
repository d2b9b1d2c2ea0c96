// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviBytes.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace fourmend::testing {

// What a piece holds: its frames, each its own bytes, a keyframe every fifth, and with audio a
// sound chunk after each frame.
struct TPieceShape {
    std::string_view Code = "DIV3";
    TVideoShape Video = {};
    std::optional<TAudioShape> Audio;
    int Frames = 6;
    bool Index = true;
    std::uint8_t Seed = 1;
};

// The bytes of frame `frame` of a piece of `shape`.
TBytes FrameBytes(const TPieceShape& shape, int frame);

// A piece laid out as capture programs write one: header list, "movi" list, "idx1".
TBytes PieceBytes(const TPieceShape& shape);

} // namespace fourmend::testing
