// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FormTable.h"
#include "TextCatalogue.h"

#include <array>
#include <functional>

namespace fourmend {

// The window's font is "MS Sans Serif" at 11 pixels (8 points at 96 DPI), or the closest face the
// machine has. A fallback face that is wider is set smaller, down to 8 pixels, until every English
// caption fits its control.
inline constexpr int FontPixels = 11;
inline constexpr int SmallestFontPixels = 8;

// A control's place in client pixels at 96 DPI.
struct TControlPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const TControlPlace&, const TControlPlace&) = default;
};

// The width each control of FormControls needs for its caption, in pixels at 96 DPI, in the
// table's order; a control that shows a picture alone needs none.
using TCaptionWidths = std::array<int, FormControls.size()>;

// The window's client size and its controls' places at 96 DPI, in the order of FormControls.
struct TFormLayout {
    int ClientWidth = FormClientWidth;
    int ClientHeight = FormClientHeight;
    std::array<TControlPlace, FormControls.size()> Places{};
};

// The form table's layout, widened by what the control shortest of its caption lacks: every
// captioned control widens by that much, and a control that shows a picture alone, which sits at
// the right edge, moves right by it. Captions that fit leave the table's layout as it is.
TFormLayout LayOutForm(const TCaptionWidths& needed);

// The font size and the layout for captions in the language of `texts`.
struct TFittedForm {
    int FontPixels = fourmend::FontPixels;
    TFormLayout Layout;
};

// Sets the window's font at `pixels` and its captions in the language of the catalogue, and
// answers the width each caption then needs.
using TCaptionMeasure = std::function<TCaptionWidths(int pixels, const TTextCatalogue& texts)>;

// Fits the font to the English captions, from FontPixels down to SmallestFontPixels, so that
// English keeps its window and its size; every language is then set at that same size, never
// smaller, and where its captions do not fit, the window grows (LayOutForm). `measure` is called
// last for `texts` at the size chosen, so the window is left with the font and the captions it
// shows.
TFittedForm FitForm(const TTextCatalogue& texts, const TCaptionMeasure& measure);

} // namespace fourmend
