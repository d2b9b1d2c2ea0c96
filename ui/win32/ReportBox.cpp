// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportBox.h"

#include "DpiFunctions.h"
#include "Handles.h"
#include "ProgramInfo.h"
#include "Resources.h"
#include "WideText.h"

#include <algorithm>

namespace fourmend {

namespace {

constexpr wchar_t ShowDetailsCaption[] = L"Show Details...";
constexpr wchar_t HideDetailsCaption[] = L"Hide Details...";

struct TReportBoxState {
    std::wstring Report;
    std::wstring Details;
    // Taken from the template: the space between the report and the buttons (and between the
    // buttons and the details), and below the lowest control.
    int Gap = 0;
    int Margin = 0;
    bool Expanded = false;
};

// A control's place in its dialog's client area.
RECT PlaceOf(HWND box, int id) {
    RECT place{};
    GetWindowRect(GetDlgItem(box, id), &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void MoveTo(HWND box, int id, int top, int height) {
    const RECT place = PlaceOf(box, id);
    MoveWindow(GetDlgItem(box, id), place.left, top, place.right - place.left, height, TRUE);
}

int TextHeight(HWND control, const std::wstring& text, int width) {
    const TWindowDc dc(control);
    const TSelection font(dc.Get(),
                          reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT measured{0, 0, width, 0};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return measured.bottom;
}

// Puts the buttons below the report and the details, when shown, below the buttons, and fits the
// box around them.
void Layout(HWND box, const TReportBoxState& state) {
    const RECT text = PlaceOf(box, IDC_REPORT_TEXT);
    const int textHeight =
        TextHeight(GetDlgItem(box, IDC_REPORT_TEXT), state.Report, text.right - text.left);
    MoveTo(box, IDC_REPORT_TEXT, text.top, textHeight);

    const RECT ok = PlaceOf(box, IDOK);
    const int buttonsTop = text.top + textHeight + state.Gap;
    MoveTo(box, IDOK, buttonsTop, ok.bottom - ok.top);
    MoveTo(box, IDC_REPORT_DETAILS_BUTTON, buttonsTop, ok.bottom - ok.top);
    int bottom = buttonsTop + (ok.bottom - ok.top);

    const RECT details = PlaceOf(box, IDC_REPORT_DETAILS);
    MoveTo(box, IDC_REPORT_DETAILS, bottom + state.Gap, details.bottom - details.top);
    ShowWindow(GetDlgItem(box, IDC_REPORT_DETAILS), state.Expanded ? SW_SHOW : SW_HIDE);
    if (state.Expanded) {
        bottom += state.Gap + (details.bottom - details.top);
    }

    RECT client{};
    GetClientRect(box, &client);
    client.bottom = bottom + state.Margin;
    AdjustFrameForDpi(client, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)),
                      static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)), DpiOfWindow(box));
    SetWindowPos(box, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centres the box on its monitor's work area, or, when `centre` is false, only moves it as far
// as it takes to keep it inside.
void PlaceOnMonitor(HWND box, bool centre) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    RECT frame{};
    GetWindowRect(box, &frame);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    LONG left = frame.left;
    LONG top = frame.top;
    if (centre) {
        left = work.left + (work.right - work.left - width) / 2;
        top = work.top + (work.bottom - work.top - height) / 2;
    }
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Open(HWND box, TReportBoxState& state) {
    SetWindowLongPtrW(box, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    SetWindowTextW(box, WideShowingInvalid(ProgramName).c_str());
    SetDlgItemTextW(box, IDC_REPORT_TEXT, state.Report.c_str());
    SetDlgItemTextW(box, IDC_REPORT_DETAILS, state.Details.c_str());
    if (state.Details.empty()) {
        ShowWindow(GetDlgItem(box, IDC_REPORT_DETAILS_BUTTON), SW_HIDE);
    }

    const RECT text = PlaceOf(box, IDC_REPORT_TEXT);
    const RECT ok = PlaceOf(box, IDOK);
    RECT client{};
    GetClientRect(box, &client);
    state.Gap = ok.top - text.bottom;
    state.Margin = client.bottom - ok.bottom;

    Layout(box, state);
    PlaceOnMonitor(box, true);
    SetFocus(GetDlgItem(box, IDOK));
}

void ToggleDetails(HWND box, TReportBoxState& state) {
    state.Expanded = !state.Expanded;
    SetDlgItemTextW(box, IDC_REPORT_DETAILS_BUTTON,
                    state.Expanded ? HideDetailsCaption : ShowDetailsCaption);
    Layout(box, state);
    PlaceOnMonitor(box, false);
}

INT_PTR CALLBACK ReportBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<TReportBoxState*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        Open(box, *reinterpret_cast<TReportBoxState*>(lParam));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(box, IDOK);
            return TRUE;
        case IDC_REPORT_DETAILS_BUTTON:
            if (HIWORD(wParam) == BN_CLICKED) {
                ToggleDetails(box, *state);
            }
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

void ShowReport(HWND owner, HINSTANCE instance, const std::string& report,
                const std::string& details) {
    TReportBoxState state{.Report = WideShowingInvalid(report),
                          .Details = WideShowingInvalid(details)};
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_REPORT_BOX), owner, ReportBoxProc,
                    reinterpret_cast<LPARAM>(&state));
}

} // namespace fourmend
