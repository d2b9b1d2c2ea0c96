// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgressBox.h"

#include "ProgramInfo.h"
#include "Resources.h"
#include "WideText.h"
#include "WindowSession.h"

#include <commctrl.h>
#include <stdexcept>
#include <string_view>

namespace fourmend {

TProgressBox::TProgressBox(HWND owner, HINSTANCE instance, const TTextCatalogue& texts,
                           TTaskbarProgress& taskbar, std::function<void()> onCancel)
    : Owner(owner), Texts(texts), OnCancel(std::move(onCancel)), Taskbar(taskbar) {
    Box = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_PROGRESS_BOX), owner, BoxProc,
                             reinterpret_cast<LPARAM>(this));
    if (Box == nullptr) {
        throw std::runtime_error(texts.Text("The progress box could not be created"));
    }
    SetWindowTextW(Box, WideShowingInvalid(ProgramName).c_str());
    SetDlgItemTextW(Box, IDCANCEL, WideShowingInvalid(texts.Text("Cancel")).c_str());
    ShowWindow(Box, SW_SHOW);
}

TProgressBox::~TProgressBox() {
    Taskbar.Clear();
    // The owner takes the activation back before the box goes, so that no other program's
    // window comes to the front in between.
    if (GetActiveWindow() == Box) {
        SetActiveWindow(Owner);
    }
    DestroyWindow(Box);
}

void TProgressBox::ShowProgress(const TRunProgress& progress) {
    const HWND bar = GetDlgItem(Box, IDC_PROGRESS_BAR);
    if (progress.FilesFound) {
        // How many files a folder holds is known only once it has been looked in: the bar only
        // shows that the search goes on.
        if ((GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE) == 0) {
            SetWindowLongPtrW(bar, GWL_STYLE, GetWindowLongPtrW(bar, GWL_STYLE) | PBS_MARQUEE);
            SendMessageW(bar, PBM_SETMARQUEE, TRUE, 0);
            Taskbar.ShowWorking();
        }
        SetDlgItemTextW(Box, IDC_PROGRESS_COUNT,
                        WideShowingInvalid(FileCountText(progress, Texts)).c_str());
        SetDlgItemTextW(Box, IDC_PROGRESS_PERCENT, L"");
        return;
    }
    if (progress.Count == 0) {
        return;
    }
    // The bar counts the files done, or a join's bytes, which no int holds; the text names the
    // file at hand.
    const bool joining = progress.JoinedBytes.has_value();
    const std::size_t whole = joining ? ProgressBarRange : progress.Count;
    const std::size_t done =
        joining ? static_cast<std::size_t>(ProgressBarValue(progress)) : progress.Number - 1;
    SendMessageW(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(whole));
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(done), 0);
    SetDlgItemTextW(Box, IDC_PROGRESS_COUNT,
                    WideShowingInvalid(FileCountText(progress, Texts)).c_str());
    SetDlgItemTextW(Box, IDC_PROGRESS_PERCENT,
                    WideShowingInvalid(PercentText(progress, Texts)).c_str());
    // The name's control keeps what follows the last backslash whole and shortens the folders.
    SetDlgItemTextW(Box, IDC_PROGRESS_NAME, WideShowingInvalid(progress.ShownPath).c_str());
    Taskbar.Show(done, whole);
}

void TProgressBox::Cancel() {
    const HWND button = GetDlgItem(Box, IDCANCEL);
    if (!IsWindowEnabled(button)) {
        return;
    }
    EnableWindow(button, FALSE);
    OnCancel();
}

INT_PTR CALLBACK TProgressBox::BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        return TRUE;
    }
    auto* self = reinterpret_cast<TProgressBox*>(GetWindowLongPtrW(box, DWLP_USER));
    // Cancel, Esc and the close box all come as IDCANCEL.
    if (self != nullptr && message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        self->Cancel();
        return TRUE;
    }
    return FALSE;
}

} // namespace fourmend
