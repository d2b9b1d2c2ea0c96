// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShownBoxes.h"

#include "Resources.h"
#include "WindowQueries.h"

namespace fourmend::testing {

namespace {

// Message boxes keep their text and their icon in controls of these numbers.
constexpr int MessageBoxText = 0xFFFF;
// STM_GETICON below goes to this control, so it has to be the static control that holds the icon,
// not the box itself.
constexpr int MessageBoxIcon = 0x0440;

// A control the box doesn't have counts as not shown, so GetDlgItem's result can be passed in
// unchecked.
bool Shown(HWND window) {
    return window != nullptr && ::IsWindowVisible(window);
}

} // namespace

TShownReport ReadAndCloseReport(HWND box) {
    TShownReport shown;
    shown.Caption = TextOf(box);
    shown.Report = TextOf(::GetDlgItem(box, IDC_REPORT_TEXT));
    const HWND button = ::GetDlgItem(box, IDC_REPORT_DETAILS_BUTTON);
    const HWND details = ::GetDlgItem(box, IDC_REPORT_DETAILS);
    // The first state and caption are read before the click, which may change both.
    shown.DetailsHiddenAtFirst = !Shown(details);
    shown.ShowCaption = TextOf(button);
    Click(button);
    // When the wait fails, HideCaption and Details keep their defaults.
    if (WaitUntil([&] { return Shown(details); })) {
        shown.HideCaption = TextOf(button);
        shown.Details = TextOf(details);
    }
    Click(::GetDlgItem(box, IDOK));
    return shown;
}

TShownMessage ReadAndCloseMessage(HWND box) {
    TShownMessage shown;
    shown.Caption = TextOf(box);
    shown.Text = TextOf(::GetDlgItem(box, MessageBoxText));
    const HWND icon = ::GetDlgItem(box, MessageBoxIcon);
    // An icon control without an icon answers 0, so being visible isn't enough.
    shown.Icon = Shown(icon) && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0;
    shown.OkOnly = Shown(::GetDlgItem(box, IDOK)) && !Shown(::GetDlgItem(box, IDCANCEL));
    Click(::GetDlgItem(box, IDOK));
    return shown;
}

} // namespace fourmend::testing
