// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Handles.h"

namespace fourmend {

// The window's font, `pixels` high: "MS Sans Serif", or the system's dialog font where that
// face is missing.
TGdiObject<HFONT> CreateWindowFont(int pixels);

} // namespace fourmend
