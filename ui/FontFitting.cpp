// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontFitting.h"

#include <algorithm>
#include <cstddef>

namespace fourmend {

namespace {

// How many pixels the control shortest of its caption lacks; 0 when every caption fits.
int Shortfall(const TCaptionWidths& needed) {
    int lacking = 0;
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        if (!FormControls[i].PictureOnly) {
            // A caption with room to spare gives a negative difference, which the 0 at the start
            // outweighs: -5, 12 and 3 give 12.
            lacking = std::max(lacking, needed[i] - FormControls[i].Width);
        }
    }
    return lacking;
}

} // namespace

TFormLayout LayOutForm(const TCaptionWidths& needed) {
    const int extra = Shortfall(needed);
    TFormLayout layout;
    layout.ClientWidth = FormClientWidth + extra;
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const TFormControl& c = FormControls[i];
        // With 12 pixels lacking, the window grows from 169 to 181 and Button1 from 153 to 165,
        // while BitBtn1 moves from 136 to 148 and keeps its 8 pixels to the right edge.
        layout.Places[i] = c.PictureOnly ? TControlPlace{c.Left + extra, c.Top, c.Width, c.Height}
                                         : TControlPlace{c.Left, c.Top, c.Width + extra, c.Height};
    }
    return layout;
}

TFittedForm FitForm(const TTextCatalogue& texts, const TCaptionMeasure& measure) {
    const TEnglishTexts english;
    int pixels = FontPixels;
    // The smallest size ends the loop without being measured in English, as nothing smaller could
    // be tried.
    while (pixels > SmallestFontPixels && Shortfall(measure(pixels, english)) > 0) {
        --pixels;
    }
    return {pixels, LayOutForm(measure(pixels, texts))};
}

} // namespace fourmend
