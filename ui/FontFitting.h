// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace fourmend {

// The window's font is "MS Sans Serif" at 11 pixels (8 points at 96 DPI), or the closest face the
// machine has. A fallback face that is wider is set smaller, down to 8 pixels, until every caption
// fits its control.
inline constexpr int FontPixels = 11;
inline constexpr int SmallestFontPixels = 8;

// Sets the font at each size from FontPixels down with `setAt`, which says whether every caption
// fits at that size, and stops at the first that fits or at SmallestFontPixels.
inline void FitFont(const std::function<bool(int pixels)>& setAt) {
    for (int pixels = FontPixels; pixels > SmallestFontPixels; --pixels) {
        if (setAt(pixels)) {
            return;
        }
    }
    setAt(SmallestFontPixels);
}

} // namespace fourmend
