// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ProgramVersion.h"

namespace fourmend {

inline constexpr const char* ProgramName = "Fourmend";
inline constexpr const char* ProgramDescription =
    "Makes video format of DivXMPG4 (DivX-Low/DIV3) files ('directly captured' and 'new "
    "compressed') compatible so that they can be joined ('appended') by VirtualDub.";

} // namespace fourmend
