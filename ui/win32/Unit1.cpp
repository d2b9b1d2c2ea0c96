// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "AboutPicture.h"
#include "BusyWindow.h"
#include "DpiFunctions.h"
#include "FileError.h"
#include "FontFitting.h"
#include "MessageBoxes.h"
#include "OpenDialog.h"
#include "ProgramInfo.h"
#include "SaveDialog.h"
#include "WideText.h"
#include "WindowFont.h"

#include <commctrl.h>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <windowsx.h>

namespace fourmend {

namespace {

constexpr wchar_t FormClassName[] = L"TForm1";
// A fixed border, the system menu and the minimize box only.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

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

bool IsButtonChecked(HWND button) {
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
        throw std::runtime_error(N_("The window class could not be registered"));
    }
}

TWindowClass::~TWindowClass() {
    UnregisterClassW(ClassName, Instance);
}

TForm1::TForm1(HINSTANCE instance, TFileServices& services, const TTextCatalogue& texts,
               TJoinCalls join)
    : Instance(instance), Class(instance, FormClassName, WindowProc),
      Toolkit(instance, texts, [this](MSG& message) { return PreTranslateMessage(message); }),
      Session(Toolkit, *this, services, {}, std::move(join)) {
    CreateWindowExW(FormExStyle, Class.Name(), WideShowingInvalid(ProgramName).c_str(), FormStyle,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (Window == nullptr) {
        throw std::runtime_error(texts.Text("The main window could not be created"));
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
    const TTextCatalogue& texts = Toolkit.Texts();
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const HWND control = CreateWindowExW(
            0, WC_BUTTONW, WideShowingInvalid(texts.Text(FormControls[i].Caption)).c_str(),
            WS_CHILD | WS_VISIBLE | ControlStyle(i), 0, 0, 0, 0, Window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(i))), Instance, nullptr);
        if (FormControls[i].Checked) {
            Button_SetCheck(control, BST_CHECKED);
        }
    }

    Tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, Window, nullptr, Instance, nullptr);
    // Each hint belongs to its control, where assistive tools look for it. A disabled control
    // gets no mouse messages, so the window relays them as the control's, and the tooltip is told
    // which control lies under the mouse, disabled or not, while the window takes input.
    SetWindowSubclass(Tooltip, TooltipProc, 0, reinterpret_cast<DWORD_PTR>(Window));
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        // The tooltip keeps a copy of the text.
        std::wstring hint = WideShowingInvalid(texts.Text(FormControls[i].Hint));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = Window;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(ControlId(i)));
        tool.lpszText = hint.data();
        SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    DragAcceptFiles(Window, TRUE);
    ApplyDpi(DpiOfWindow(Window));
}

void TForm1::ApplyDpi(UINT dpi) {
    Dpi = dpi;
    TGdiObject<HFONT> font;
    Layout = FitForm(Toolkit.Texts(), [&](int pixels, const TTextCatalogue& texts) {
                 font = CreateWindowFont(Scale(pixels));
                 return CaptionWidths(font.get(), texts);
             }).Layout;
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const TControlPlace& control = Layout.Places[i];
        // Edges are scaled rather than sizes, so that controls that meet at 96 DPI still meet.
        const RECT place{Scale(control.Left), Scale(control.Top),
                         Scale(control.Left + control.Width), Scale(control.Top + control.Height)};
        MoveWindow(Control(ControlId(i)), place.left, place.top, place.right - place.left,
                   place.bottom - place.top, TRUE);
    }
    TImageList aboutImages = CreateAboutImages(Instance, dpi);
    SetButtonImages(Control(ciBitBtn1), aboutImages.get());
    // The controls use the new font and images now; the old ones can go.
    Font = std::move(font);
    AboutImages = std::move(aboutImages);

    const SIZE frame = FrameSize();
    SetWindowPos(Window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TCaptionWidths TForm1::CaptionWidths(HFONT font, const TTextCatalogue& texts) {
    const int dpi = static_cast<int>(Dpi);
    TCaptionWidths widths{};
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const TFormControl& c = FormControls[i];
        const HWND control = Control(ControlId(i));
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (c.PictureOnly) {
            continue;
        }
        SetWindowTextW(control, WideShowingInvalid(texts.Text(c.Caption)).c_str());
        // A radio button's or check box's caption fits with a few pixels to spare: Wine draws its
        // text up to 4 pixels (at 96 DPI) further right than its ideal size allows for, and would
        // cut off a caption that just fits.
        const int spare = c.Kind == TControlKind::PushButton ? 0 : Scale(4);
        SIZE ideal{};
        if (Button_GetIdealSize(control, &ideal)) {
            // Rounded up, and a pixel more away from 96 DPI, where the control's scaled edges
            // may each round half a pixel inwards.
            widths[i] = (static_cast<int>(ideal.cx) + spare) * 96 / dpi +
                        ((static_cast<int>(ideal.cx) + spare) * 96 % dpi != 0 ? 1 : 0) +
                        (dpi != 96 ? 1 : 0);
        }
    }
    return widths;
}

SIZE TForm1::FrameSize() const {
    RECT frame{0, 0, Scale(Layout.ClientWidth), Scale(Layout.ClientHeight)};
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
        form->Toolkit.Attach(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // As the platform's message handling does, an error that ends a command goes to the error
    // box, and the window goes on. The window's own errors are English texts of the catalogue.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        fourmend::ShowErrorBox(window, WithFullStop(form->Toolkit.Texts().Text(error.what())));
        return 0;
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Toolkit.HandleMessage(message, wParam, lParam)) {
        return 0;
    }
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
        if (Toolkit.Busy()) {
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
    case WM_CLOSE:
        if (!Session.CloseRequested()) {
            return 0;
        }
        break;
    case WM_ENDSESSION:
        // Windows may end the program as soon as this returns.
        if (wParam != FALSE) {
            Session.SessionEnding();
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        const HWND window = Window;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        Toolkit.Attach(nullptr);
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
    // Whether the files are taken now is the session's to say; Explorer's drop has no answer.
    Session.FilesDropped(DroppedPaths(files.get()));
}

void TForm1::UpdateRadioTabStops() {
    for (const TControlId id : {ciRadioButton1, ciRadioButton2}) {
        const HWND radio = Control(id);
        LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        style = IsButtonChecked(radio) ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP});
        SetWindowLongPtrW(radio, GWL_STYLE, style);
    }
}

void TForm1::ConfirmSelection(std::vector<std::string> paths) {
    Session.ConfirmSelection(std::move(paths));
}

bool TForm1::AddToSelection(std::vector<std::string> paths) {
    // Once the window is gone or closing, the program is ending.
    if (Window == nullptr || Session.Closing()) {
        return false;
    }
    // Taken between the window's messages, so that the program handing them over waits only for
    // its message to arrive, not for their dates to be noted.
    Toolkit.Post(
        [this, paths = std::move(paths)]() mutable { Session.AddToSelection(std::move(paths)); });
    return true;
}

void TForm1::EnableRunButton(bool enabled) {
    EnableWindow(Control(ciButton2), enabled ? TRUE : FALSE);
}

bool TForm1::IsChecked(TOptionControl control) const {
    switch (control) {
    case TOptionControl::RadioButton1:
        return IsButtonChecked(Control(ciRadioButton1));
    case TOptionControl::CheckBox1:
        return IsButtonChecked(Control(ciCheckBox1));
    case TOptionControl::CheckBox2:
        return IsButtonChecked(Control(ciCheckBox2));
    }
    return false;
}

std::optional<std::vector<std::string>> TForm1::ExecuteOpenDialog() {
    return fourmend::ExecuteOpenDialog(Window, Toolkit.Texts());
}

std::optional<TJoinTarget> TForm1::ExecuteSaveDialog(const std::string& folder) {
    return fourmend::ExecuteSaveDialog(Window, Toolkit.Texts(), folder);
}

} // namespace fourmend
