// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "AboutPicture.h"
#include "BusyWindow.h"
#include "DpiFunctions.h"
#include "FileError.h"
#include "MessageBoxes.h"
#include "OpenDialog.h"
#include "ProgramInfo.h"
#include "ReportBox.h"
#include "WideText.h"
#include "WindowFont.h"

#include <commctrl.h>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>
#include <windowsx.h>

namespace fourmend {

namespace {

constexpr wchar_t FormClassName[] = L"TForm1";
// A fixed border, the system menu and the minimize box only.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;
// 8 points at 96 DPI, and the smallest size a face that is wider than "MS Sans Serif" may be set
// in so that every caption fits its control.
constexpr int FontPixels = 11;
constexpr int SmallestFontPixels = 8;

// What the run's thread posts to the window: it has moved on to another file, or it has ended.
constexpr UINT WM_RUN_PROGRESS = WM_APP + 1;
constexpr UINT WM_RUN_FINISHED = WM_APP + 2;
// What the thread that notes a new selection's dates posts when it is done.
constexpr UINT WM_SELECTION_NOTED = WM_APP + 3;
// Shows the progress box once a run has lasted half a second, so that a quick run shows none.
constexpr UINT_PTR ShowProgressTimer = 1;
constexpr UINT ShowProgressAfter = 500;

LRESULT CALLBACK TooltipProc(HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR form) {
    switch (message) {
    case TTM_WINDOWFROMPOINT: {
        // No hints while the window takes no input: a command works or a box is open over it.
        const HWND window = reinterpret_cast<HWND>(form);
        if (!IsWindowEnabled(window)) {
            return 0;
        }
        // The control under the mouse, a disabled one too, whose hint is the one to show.
        POINT point = *reinterpret_cast<const POINT*>(lParam);
        ScreenToClient(window, &point);
        return reinterpret_cast<LRESULT>(ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE));
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(tooltip, TooltipProc, id);
        break;
    }
    return DefSubclassProc(tooltip, message, wParam, lParam);
}

bool IsChecked(HWND button) {
    return Button_GetCheck(button) == BST_CHECKED;
}

std::vector<std::string> DroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths.push_back(Utf8FromWide(path));
    }
    return paths;
}

} // namespace

TWindowClass::TWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure)
    : Instance(instance), ClassName(name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    if (RegisterClassExW(&windowClass) == 0) {
        throw std::runtime_error("The window class could not be registered");
    }
}

TWindowClass::~TWindowClass() {
    UnregisterClassW(ClassName, Instance);
}

TForm1::TForm1(HINSTANCE instance, TFileServices& services)
    : Instance(instance), Commands(services), Class(instance, FormClassName, WindowProc) {
    CreateWindowExW(FormExStyle, Class.Name(), WideShowingInvalid(ProgramName).c_str(), FormStyle,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (Window == nullptr) {
        throw std::runtime_error("The main window could not be created");
    }
    try {
        FormCreate();
    } catch (...) {
        DestroyWindow(Window);
        throw;
    }
}

TForm1::~TForm1() {
    if (Window != nullptr) {
        DestroyWindow(Window);
    }
}

void TForm1::FormCreate() {
    for (const TFormControl& control : FormControls) {
        CreateWindowExW(0, WC_BUTTONW, control.Caption, WS_CHILD | WS_VISIBLE | control.Style, 0, 0,
                        0, 0, Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id)),
                        Instance, nullptr);
    }
    Button_SetCheck(Control(ciRadioButton1), BST_CHECKED);

    Tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, Window, nullptr, Instance, nullptr);
    // Each hint belongs to its control, where assistive tools look for it. A disabled control
    // gets no mouse messages, so the window relays them as the control's, and the tooltip is told
    // which control lies under the mouse, disabled or not, while the window takes input.
    SetWindowSubclass(Tooltip, TooltipProc, 0, reinterpret_cast<DWORD_PTR>(Window));
    for (const TFormControl& control : FormControls) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = Window;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(control.Id));
        tool.lpszText = const_cast<wchar_t*>(control.Hint);
        SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    DragAcceptFiles(Window, TRUE);
    ApplyDpi(DpiOfWindow(Window));
}

void TForm1::ApplyDpi(UINT dpi) {
    Dpi = dpi;
    for (const TFormControl& control : FormControls) {
        // Edges are scaled rather than sizes, so that controls that meet at 96 DPI still meet.
        const RECT place{Scale(control.Left), Scale(control.Top),
                         Scale(control.Left + control.Width), Scale(control.Top + control.Height)};
        MoveWindow(Control(control.Id), place.left, place.top, place.right - place.left,
                   place.bottom - place.top, TRUE);
    }
    TGdiObject<HFONT> font = FittingFont();
    TImageList aboutImages = CreateAboutImages(Instance, dpi);
    SetButtonImages(Control(ciBitBtn1), aboutImages.get());
    // The controls use the new font and images now; the old ones can go.
    Font = std::move(font);
    AboutImages = std::move(aboutImages);

    const SIZE frame = FrameSize();
    SetWindowPos(Window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TGdiObject<HFONT> TForm1::FittingFont() {
    for (int pixels = FontPixels;; --pixels) {
        TGdiObject<HFONT> font = CreateWindowFont(Scale(pixels));
        for (const TFormControl& control : FormControls) {
            SendMessageW(Control(control.Id), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()),
                         TRUE);
        }
        if (pixels == SmallestFontPixels || CaptionsFit()) {
            return font;
        }
    }
}

bool TForm1::CaptionsFit() const {
    for (const TFormControl& control : FormControls) {
        RECT place{};
        GetWindowRect(Control(control.Id), &place);
        SIZE ideal{};
        if ((control.Style & BS_BITMAP) == 0 && Button_GetIdealSize(Control(control.Id), &ideal) &&
            ideal.cx > place.right - place.left) {
            return false;
        }
    }
    return true;
}

SIZE TForm1::FrameSize() const {
    RECT frame{0, 0, Scale(FormClientSize.cx), Scale(FormClientSize.cy)};
    AdjustFrameForDpi(frame, FormStyle, FormExStyle, Dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void TForm1::Show(int showCommand) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const SIZE frame = FrameSize();
    SetWindowPos(Window, nullptr, work.left + (work.right - work.left - frame.cx) / 2,
                 work.top + (work.bottom - work.top - frame.cy) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Window, showCommand);
    UpdateWindow(Window);
}

bool TForm1::PreTranslateMessage(MSG& message) {
    if (Window == nullptr) {
        return false;
    }
    const bool ours = message.hwnd == Window || IsChild(Window, message.hwnd);
    // Mouse messages relayed as those of the control under the mouse, wherever they went: one that
    // is disabled gets none of its own.
    if (ours && message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONDBLCLK) {
        POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        MapWindowPoints(message.hwnd, Window, &point, 1);
        const HWND under = ChildWindowFromPointEx(Window, point, CWP_SKIPINVISIBLE);
        // Outside the client area (the mouse captured by a pressed button) no hint applies.
        if (under != nullptr) {
            MapWindowPoints(Window, under, &point, 1);
            MSG relayed = message;
            relayed.hwnd = under;
            relayed.lParam = MAKELPARAM(point.x, point.y);
            SendMessageW(Tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    return ours && IsDialogMessageW(Window, &message);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // As the platform's message handling does, an error that ends a command goes to the error
    // box, and the window goes on.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowErrorBox(window, WithFullStop(error.what()));
        return 0;
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            Clicked(LOWORD(wParam));
        }
        return 0;
    case WM_ACTIVATE:
        Activated(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETCURSOR:
        if (Busy) {
            SetCursor(TBusyWindow::BusyCursor());
            return TRUE;
        }
        break;
    case WM_DROPFILES:
        FilesDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DPICHANGED: {
        ApplyDpi(LOWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_TIMER:
        if (wParam == ShowProgressTimer) {
            KillTimer(Window, ShowProgressTimer);
            ShowProgressBox();
            return 0;
        }
        break;
    case WM_RUN_PROGRESS:
        if (Progress && ActiveRun != nullptr) {
            Progress->ShowProgress(ActiveRun->Progress());
        }
        return 0;
    case WM_RUN_FINISHED:
        RunFinished = true;
        return 0;
    case WM_SELECTION_NOTED:
        SelectionNoted = true;
        return 0;
    case WM_CLOSE:
        if (Busy) {
            // The file at hand, or the dates being noted, are finished first; the command's end
            // closes the window then.
            if (ActiveRun != nullptr) {
                ActiveRun->Cancel();
            }
            CloseAfterWork = true;
            return 0;
        }
        break;
    case WM_ENDSESSION:
        // Windows may end the program as soon as this returns: the file at hand is finished,
        // with its date and attribute back, and no other is begun.
        if (wParam != FALSE && ActiveRun != nullptr) {
            ActiveRun->Cancel();
            ActiveRun->WaitForEnd();
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        const HWND window = Window;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        Window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}

void TForm1::Clicked(int id) {
    switch (id) {
    case ciButton1:
        Button1Click();
        break;
    case ciButton2:
        Button2Click();
        break;
    case ciBitBtn1:
        BitBtn1Click();
        break;
    case ciRadioButton1:
    case ciRadioButton2:
        UpdateRadioTabStops();
        break;
    }
}

void TForm1::Activated(bool active) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Window, focus)) {
            LastFocus = focus;
        }
        return;
    }
    const bool known =
        LastFocus != nullptr && IsChild(Window, LastFocus) && IsWindowEnabled(LastFocus);
    SetFocus(known ? LastFocus : Control(ciButton1));
}

void TForm1::FilesDropped(HDROP drop) {
    const TDroppedFiles files(drop);
    // A drop while a command works or a box is open would change the selection under it.
    if (!Busy && IsWindowEnabled(Window)) {
        ConfirmSelection(DroppedPaths(files.get()));
    }
}

void TForm1::UpdateRadioTabStops() {
    for (const TControlId id : {ciRadioButton1, ciRadioButton2}) {
        const HWND radio = Control(id);
        LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        style = IsChecked(radio) ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP});
        SetWindowLongPtrW(radio, GWL_STYLE, style);
    }
}

TRunOptions TForm1::OptionsFromWindow() const {
    return TRunOptions{
        .Mode = IsChecked(Control(ciRadioButton1)) ? TConversionMode::cmCaptured
                                                   : TConversionMode::cmNewCompressed,
        .KeepFileDate = IsChecked(Control(ciCheckBox1)),
        .ProcessReadOnly = IsChecked(Control(ciCheckBox2)),
    };
}

void TForm1::Button1Click() {
    Commands.ClearSelection();
    std::optional<std::vector<std::string>> chosen = ExecuteOpenDialog(Window);
    if (!chosen) {
        EnableWindow(Control(ciButton2), FALSE);
        return;
    }
    ConfirmSelection(std::move(*chosen));
}

void TForm1::ConfirmSelection(std::vector<std::string> paths) {
    {
        const TBusyWindow busy(Window, Busy);
        // Noting the dates of 100,000 files, or of files on a network share, takes seconds; the
        // window's messages go on meanwhile, and it leaves the selection alone until they are
        // noted.
        const HWND window = Window;
        SelectionNoted = false;
        std::jthread noting([&, window] {
            Commands.ConfirmSelection(std::move(paths));
            PostMessageW(window, WM_SELECTION_NOTED, 0, 0);
        });
        PumpMessagesUntil(SelectionNoted, [] {});
        noting.join();
        EnableWindow(Control(ciButton2), TRUE);
    }
    CloseIfAsked();
}

void TForm1::CloseIfAsked() {
    // Once the command is no longer busy, so that the close is not put off again.
    if (CloseAfterWork && Window != nullptr) {
        CloseAfterWork = false;
        SendMessageW(Window, WM_CLOSE, 0, 0);
    }
}

void TForm1::PumpMessagesUntil(const bool& done, const std::function<void()>& onQuit) {
    // A request to end the program is passed on once the work has ended.
    std::optional<int> quitRequested;
    MSG message;
    // A window destroyed meanwhile would never hear that the work is done.
    while (!done && Window != nullptr) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            break;
        }
        if (got == 0) {
            quitRequested = static_cast<int>(message.wParam);
            onQuit();
            continue;
        }
        if (Progress && IsDialogMessageW(Progress->Handle(), &message)) {
            continue;
        }
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quitRequested) {
        PostQuitMessage(*quitRequested);
    }
}

bool TForm1::AddToSelection(std::vector<std::string> paths) {
    if (Busy || !IsWindowEnabled(Window)) {
        return false;
    }
    paths.insert(paths.begin(), Commands.Selection().begin(), Commands.Selection().end());
    ConfirmSelection(std::move(paths));
    return true;
}

void TForm1::Button2Click() {
    TRunResult result;
    {
        const TBusyWindow busy(Window, Busy);
        result = RunInBackground();
    }
    if (CloseAfterWork) {
        // The window was closed during the run, which then stopped after the file at hand.
        CloseIfAsked();
        return;
    }
    ShowReport(Window, Instance, result.Report, result.Details);
    if (result.ErrorBoxText) {
        ShowErrorBox(Window, *result.ErrorBoxText);
    }
}

TRunResult TForm1::RunInBackground() {
    const HWND window = Window;
    // The run's thread posts to this thread's queue; the window takes each notice in turn,
    // between its own messages.
    TBackgroundRun run(
        Commands, OptionsFromWindow(), nullptr,
        {.ProgressChanged = [window] { PostMessageW(window, WM_RUN_PROGRESS, 0, 0); },
         .Finished = [window] { PostMessageW(window, WM_RUN_FINISHED, 0, 0); }});
    ActiveRun = &run;
    RunFinished = false;
    SetTimer(Window, ShowProgressTimer, ShowProgressAfter, nullptr);
    // A request to end the program that comes during the run stops it after the file at hand.
    PumpMessagesUntil(RunFinished, [&run] { run.Cancel(); });
    KillTimer(Window, ShowProgressTimer);
    Progress.reset();
    ActiveRun = nullptr;
    return run.TakeResult();
}

void TForm1::ShowProgressBox() {
    if (ActiveRun == nullptr || Progress) {
        return;
    }
    if (!Taskbar) {
        Taskbar = std::make_unique<TTaskbarProgress>(Window);
    }
    Progress = std::make_unique<TProgressBox>(Window, Instance, *Taskbar, [this] {
        if (ActiveRun != nullptr) {
            ActiveRun->Cancel();
        }
    });
    Progress->ShowProgress(ActiveRun->Progress());
}

void TForm1::BitBtn1Click() {
    ShowMessage(Window, AboutText());
}

} // namespace fourmend
