// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShownBoxes.h"

#include "RemoteMemory.h"
#include "Resources.h"
#include "WindowQueries.h"

#include <commctrl.h>

namespace fourmend::testing {

namespace {

// Message boxes keep their text and their icon in controls of these numbers.
constexpr int MessageBoxText = 0xFFFF;
constexpr int MessageBoxIcon = 0x0440;

// Null counts as not shown, so what GetDlgItem gives for an absent control can be passed straight
// in.
bool Shown(HWND window) {
    return window != nullptr && ::IsWindowVisible(window);
}

// The lines of a list view, joined by "\r\n", read through memory of the list's process.
std::wstring LinesOf(HWND list) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    // TRemoteMemory needs all three rights: the first to allocate and free, the others to copy.
    const HANDLE process =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    constexpr std::size_t TextCapacity = 4096;
    std::wstring lines;
    {
        // One block holds the LVITEMW and, right behind it, the text buffer. The braces end its
        // life before the process handle is closed, as freeing it needs that handle.
        TRemoteMemory memory(process, sizeof(LVITEMW) + TextCapacity * sizeof(wchar_t));
        const auto count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            // This address is valid in the list's process, not here: the list writes the text
            // there, and only Read can fetch it.
            item.pszText = reinterpret_cast<wchar_t*>(memory.Parameter(sizeof(LVITEMW)));
            item.cchTextMax = TextCapacity;
            memory.Write(&item, sizeof item);
            // The list returns the number of characters without the terminator, so a text of 5
            // characters is fetched as 10 bytes from behind the item.
            const auto length = static_cast<std::size_t>(
                ::SendMessageW(list, LVM_GETITEMTEXTW, i, memory.Parameter()));
            std::wstring line(length, L'\0');
            memory.Read(line.data(), length * sizeof(wchar_t), sizeof(LVITEMW));
            lines += (i > 0 ? L"\r\n" : L"") + line;
        }
    }
    ::CloseHandle(process);
    return lines;
}

// Whether `button` is as wide as its caption needs, as the button itself measures it, through
// memory of the button's process.
bool CaptionFits(HWND button) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(button, &processId);
    const HANDLE process =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    SIZE ideal{};
    bool measured = false;
    {
        TRemoteMemory memory(process, sizeof ideal);
        // With a width of zero the button works out its ideal width as well as its height; another
        // value would be taken as the width to measure for.
        memory.Write(&ideal, sizeof ideal);
        measured = ::SendMessageW(button, BCM_GETIDEALSIZE, 0, memory.Parameter()) != FALSE;
        memory.Read(&ideal, sizeof ideal);
    }
    ::CloseHandle(process);
    RECT place{};
    ::GetClientRect(button, &place);
    // A client rectangle starts at 0, so its right edge is the width: an ideal 80 fits in 80 but
    // not in 79. A failed measurement counts as not fitting.
    return measured && ideal.cx <= place.right;
}

} // namespace

// The state before the click has to be read first, because the same button then changes its
// caption. If the details never appear, HideCaption and Details stay empty and HideCaptionFits
// false, and the box is still told to close.
TShownReport ReadAndCloseReport(HWND box, bool join) {
    TShownReport shown;
    shown.Caption = TextOf(box);
    shown.Report = TextOf(::GetDlgItem(box, IDC_REPORT_TEXT));
    const HWND button = ::GetDlgItem(box, IDC_REPORT_DETAILS_BUTTON);
    const HWND details = ::GetDlgItem(box, IDC_REPORT_DETAILS);
    const HWND joinButton = ::GetDlgItem(box, IDC_REPORT_JOIN_BUTTON);
    if (Shown(joinButton)) {
        shown.JoinCaption = TextOf(joinButton);
        shown.JoinCaptionFits = CaptionFits(joinButton);
        // Both places are taken relative to the box, so their edges can be compared directly.
        const RECT joinPlace = PlaceIn(joinButton, box);
        const RECT detailsPlace = PlaceIn(button, box);
        shown.JoinLeftOfDetails =
            joinPlace.right < detailsPlace.left && joinPlace.top == detailsPlace.top;
    }
    shown.DetailsHiddenAtFirst = !Shown(details);
    shown.ShowCaption = TextOf(button);
    shown.ShowCaptionFits = CaptionFits(button);
    Click(button);
    if (WaitUntil([&] { return Shown(details); })) {
        shown.HideCaption = TextOf(button);
        shown.HideCaptionFits = CaptionFits(button);
        shown.Details = LinesOf(details);
    }
    // Click only posts, so the box may still be open when this returns; a caller that goes on with
    // the main window waits for it to be idle.
    Click(join ? joinButton : ::GetDlgItem(box, IDOK));
    return shown;
}

TShownMessage ReadAndCloseMessage(HWND box) {
    TShownMessage shown;
    shown.Caption = TextOf(box);
    shown.Text = TextOf(::GetDlgItem(box, MessageBoxText));
    const HWND icon = ::GetDlgItem(box, MessageBoxIcon);
    // The control alone is not enough: it must be visible and hold an icon.
    shown.Icon = Shown(icon) && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0;
    shown.OkOnly = Shown(::GetDlgItem(box, IDOK)) && !Shown(::GetDlgItem(box, IDCANCEL));
    Click(::GetDlgItem(box, IDOK));
    return shown;
}

} // namespace fourmend::testing
