// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ProgramVersion.h"
#include "TextCatalogue.h"

namespace fourmend {

inline constexpr const char* ProgramName = "Fourmend";
// Translated where it is shown (the desktop entry says the same).
inline constexpr const char* ProgramDescription =
    N_("Makes video format of DivXMPG4 (DivX-Low/DIV3) files ('directly captured' and 'new "
       "compressed') compatible so that they can be joined ('appended') by VirtualDub.");

} // namespace fourmend
