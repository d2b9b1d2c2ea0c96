// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportBox.h"

#include "Clipboard.h"
#include "DpiFunctions.h"
#include "Handles.h"
#include "ProgramInfo.h"
#include "Resources.h"
#include "WideText.h"
#include "WindowSession.h"

#include <algorithm>
#include <commctrl.h>
#include <vector>

namespace fourmend {

namespace {

struct TReportBoxState {
    std::wstring Report;
    // The details button's captions, in the user's language.
    std::wstring ShowDetailsCaption;
    std::wstring HideDetailsCaption;
    // The join button's caption, empty where no join is offered.
    std::wstring JoinCaption;
    // The details' lines, which the list asks for as it shows them.
    std::vector<std::wstring> Details;
    // The same lines with every name whole, which a copy of them holds.
    std::vector<std::wstring> WholeDetails;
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
    const TSelectedObject font(dc.Get(),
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
    MoveTo(box, IDC_REPORT_JOIN_BUTTON, buttonsTop, ok.bottom - ok.top);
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

std::vector<std::wstring> LinesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// One column as wide as the longest line, so that a long path scrolls sideways rather than
// being cut. The line with the most characters stands for the widest, so that 100,000 lines are
// not measured one by one.
void FitColumn(HWND list, const std::vector<std::wstring>& lines) {
    const auto longest =
        std::max_element(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    SIZE extent{};
    if (longest != lines.end()) {
        const TWindowDc dc(list);
        const TSelectedObject font(dc.Get(),
                                   reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc.Get(), longest->c_str(), static_cast<int>(longest->size()),
                              &extent);
    }
    RECT client{};
    GetClientRect(list, &client);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Room for the item's own margins and a little more, as the longest is not always widest.
    column.cx =
        std::max<int>(client.right, extent.cx + extent.cx / 10 +
                                        MulDiv(16, static_cast<int>(DpiOfWindow(list)), 96));
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

// Ctrl alone: with Alt it is AltGr, which types letters on many keyboards.
bool ControlOnlyHeld() {
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// The keys a standard box answers, which its controls would otherwise ignore or take for a search:
// Ctrl+C (or Ctrl+Insert) asks the box to copy, as WM_COPY, and Ctrl+A in the details chooses
// every line.
LRESULT CALLBACK CopyKeysProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) {
    switch (message) {
    case WM_KEYDOWN:
        if ((wParam == 'C' || wParam == VK_INSERT) && ControlOnlyHeld()) {
            SendMessageW(GetParent(control), WM_COPY, 0, 0);
            return 0;
        }
        if (wParam == 'A' && ControlOnlyHeld() && GetDlgCtrlID(control) == IDC_REPORT_DETAILS) {
            ListView_SetItemState(control, -1, LVIS_SELECTED, LVIS_SELECTED);
            return 0;
        }
        break;
    case WM_CHAR:
        // What Ctrl+C and Ctrl+A type, which the list would look for at the start of a line.
        if (wParam == 0x03 || wParam == 0x01) {
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, CopyKeysProc, id);
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// The details' chosen lines, in the list's order, one a line; no line end after the last, so that
// a single line pastes into a name field as it is.
std::wstring ChosenLines(HWND list, const std::vector<std::wstring>& lines) {
    std::wstring chosen;
    const wchar_t* separator = L"";
    for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED);
         i >= 0 && static_cast<std::size_t>(i) < lines.size();
         i = ListView_GetNextItem(list, i, LVNI_SELECTED)) {
        chosen += separator;
        chosen += lines[static_cast<std::size_t>(i)];
        separator = L"\r\n";
    }
    return chosen;
}

// Ctrl+C copies the details' chosen lines, with their names whole, where the details have the
// focus, and the report otherwise: the report alone, as a user pastes it into a message, without
// the title, which is always the program's name, or the buttons' captions.
void Copy(HWND box, const TReportBoxState& state) {
    const HWND list = GetDlgItem(box, IDC_REPORT_DETAILS);
    if (GetFocus() == list) {
        if (ListView_GetSelectedCount(list) > 0 &&
            !PutTextOnClipboard(box, ChosenLines(list, state.WholeDetails))) {
            MessageBeep(MB_ICONWARNING);
        }
        return;
    }
    if (!PutTextOnClipboard(box, state.Report)) {
        MessageBeep(MB_ICONWARNING);
    }
}

// Makes the details button as wide as the longer of its two captions needs, where the template's
// width is not enough: it grows to the left, keeping its gap to OK.
void FitDetailsButton(HWND box, const TReportBoxState& state) {
    const HWND button = GetDlgItem(box, IDC_REPORT_DETAILS_BUTTON);
    const RECT place = PlaceOf(box, IDC_REPORT_DETAILS_BUTTON);
    LONG width = place.right - place.left;
    for (const std::wstring* caption : {&state.HideDetailsCaption, &state.ShowDetailsCaption}) {
        SetWindowTextW(button, caption->c_str());
        SIZE ideal{};
        if (Button_GetIdealSize(button, &ideal)) {
            width = std::max(width, ideal.cx);
        }
    }
    MoveWindow(button, place.right - width, place.top, width, place.bottom - place.top, FALSE);
}

// Shows the join button where it is offered, as wide as its caption needs and no narrower than
// the template has it, left of the details button (or of OK, without details) with the gap
// between those two.
void PlaceJoinButton(HWND box, const TReportBoxState& state) {
    const HWND button = GetDlgItem(box, IDC_REPORT_JOIN_BUTTON);
    if (state.JoinCaption.empty()) {
        ShowWindow(button, SW_HIDE);
        return;
    }
    SetWindowTextW(button, state.JoinCaption.c_str());
    const RECT place = PlaceOf(box, IDC_REPORT_JOIN_BUTTON);
    const RECT details = PlaceOf(box, IDC_REPORT_DETAILS_BUTTON);
    const RECT ok = PlaceOf(box, IDOK);
    const LONG gap = ok.left - details.right;
    const LONG right = (state.Details.empty() ? ok.left : details.left) - gap;
    LONG width = place.right - place.left;
    SIZE ideal{};
    if (Button_GetIdealSize(button, &ideal)) {
        width = std::max(width, ideal.cx);
    }
    MoveWindow(button, right - width, place.top, width, place.bottom - place.top, FALSE);
    ShowWindow(button, SW_SHOW);
}

void Open(HWND box, TReportBoxState& state) {
    SetWindowLongPtrW(box, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    SetWindowTextW(box, WideShowingInvalid(ProgramName).c_str());
    SetDlgItemTextW(box, IDC_REPORT_TEXT, state.Report.c_str());
    const HWND list = GetDlgItem(box, IDC_REPORT_DETAILS);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    FitColumn(list, state.Details);
    ListView_SetItemCountEx(list, static_cast<int>(state.Details.size()), 0);
    for (const int id :
         {IDOK, IDC_REPORT_JOIN_BUTTON, IDC_REPORT_DETAILS_BUTTON, IDC_REPORT_DETAILS}) {
        SetWindowSubclass(GetDlgItem(box, id), CopyKeysProc, 0, 0);
    }
    FitDetailsButton(box, state);
    SetDlgItemTextW(box, IDC_REPORT_DETAILS_BUTTON, state.ShowDetailsCaption.c_str());
    if (state.Details.empty()) {
        ShowWindow(GetDlgItem(box, IDC_REPORT_DETAILS_BUTTON), SW_HIDE);
    }
    PlaceJoinButton(box, state);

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
                    (state.Expanded ? state.HideDetailsCaption : state.ShowDetailsCaption).c_str());
    Layout(box, state);
    PlaceOnMonitor(box, false);
}

INT_PTR CALLBACK ReportBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<TReportBoxState*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        Open(box, *reinterpret_cast<TReportBoxState*>(lParam));
        return FALSE;
    case WM_NOTIFY: {
        auto* asked = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (state == nullptr || asked->hdr.idFrom != IDC_REPORT_DETAILS ||
            asked->hdr.code != LVN_GETDISPINFOW) {
            break;
        }
        if ((asked->item.mask & LVIF_TEXT) != 0 && asked->item.iItem >= 0 &&
            static_cast<std::size_t>(asked->item.iItem) < state->Details.size()) {
            // The line stays where it is for as long as the box is open.
            asked->item.pszText = state->Details[asked->item.iItem].data();
        }
        return TRUE;
    }
    case WM_COPY:
        if (state != nullptr) {
            Copy(box, *state);
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(box, IDOK);
            return TRUE;
        case IDC_REPORT_JOIN_BUTTON:
            if (HIWORD(wParam) == BN_CLICKED) {
                EndDialog(box, IDC_REPORT_JOIN_BUTTON);
            }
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

bool ShowReport(HWND owner, HINSTANCE instance, const TTextCatalogue& texts,
                const std::string& report, const std::string& details,
                const std::string& wholeDetails, bool offerJoin) {
    TReportBoxState state{.Report = WideShowingInvalid(report),
                          .ShowDetailsCaption = WideShowingInvalid(texts.Text("Show Details...")),
                          .HideDetailsCaption = WideShowingInvalid(texts.Text("Hide Details...")),
                          .JoinCaption =
                              offerJoin ? WideShowingInvalid(texts.Text(JoinButtonCaption)) : L"",
                          .Details = LinesOf(WideShowingInvalid(details)),
                          .WholeDetails = LinesOf(WideShowingInvalid(wholeDetails))};
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_REPORT_BOX), owner, ReportBoxProc,
                           reinterpret_cast<LPARAM>(&state)) == IDC_REPORT_JOIN_BUTTON;
}

} // namespace fourmend
