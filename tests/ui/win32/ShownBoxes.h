// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <string>

namespace fourmend::testing {

// What the report box showed: its caption and report, and the details behind its button.
struct TShownReport {
    std::wstring Caption;
    std::wstring Report;
    bool DetailsHiddenAtFirst = false;
    std::wstring ShowCaption; // of the details button, before and after it was clicked
    std::wstring HideCaption;
    // Whether the details button is as wide as each caption needs, as it shows it.
    bool ShowCaptionFits = false;
    bool HideCaptionFits = false;
    std::wstring Details;
    // The Join... button's caption, empty where none is shown; whether it fits its caption and
    // sits left of the details button, in the same row, without touching it.
    std::wstring JoinCaption;
    bool JoinCaptionFits = false;
    bool JoinLeftOfDetails = false;
};

// Reads the report box, shows its details and reads them too, and closes the box with OK, or
// with Join... where `join`.
TShownReport ReadAndCloseReport(HWND box, bool join = false);

// What a message box showed.
struct TShownMessage {
    std::wstring Caption;
    std::wstring Text;
    bool Icon = false;
    bool OkOnly = false;
};

// Reads a message box and closes it with OK.
TShownMessage ReadAndCloseMessage(HWND box);

} // namespace fourmend::testing
