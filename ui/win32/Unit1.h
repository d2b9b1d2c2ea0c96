// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"
#include "FontFitting.h"
#include "FormControls.h"
#include "Handles.h"
#include "Win32Toolkit.h"
#include "WindowSession.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// The window class of TForm1, registered for as long as the window may exist.
class TWindowClass {
public:
    TWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);
    TWindowClass(const TWindowClass&) = delete;
    TWindowClass& operator=(const TWindowClass&) = delete;
    ~TWindowClass();

    const wchar_t* Name() const { return ClassName; }

private:
    HINSTANCE Instance;
    const wchar_t* ClassName;
};

// The program's one window: choose files, pick the code and the options, run, read the report.
// It builds the controls of the form table and hands their messages to the session, which decides
// what follows.
class TForm1 : private TWindowForm {
public:
    // Its texts are those of `texts`, which must outlive it. `join` joins a set that agrees;
    // without it, the report offers no join.
    TForm1(HINSTANCE instance, TFileServices& services, const TTextCatalogue& texts,
           TJoinCalls join = {});
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1() override;

    HWND Handle() const { return Window; }

    // Shows the window, centred on its monitor's work area.
    void Show(int showCommand);

    // The files of the next run, as UTF-8, in the order they were chosen.
    const std::vector<std::string>& Selection() const { return Session.Selection(); }
    // How many files a run works on at once: DefaultJobs unless set, 1 for one after another.
    void SetJobs(std::size_t jobs) { Session.SetJobs(jobs); }

    // Makes `paths` the selection and notes their dates, as a confirmed dialog or a drop does.
    void ConfirmSelection(std::vector<std::string> paths);
    // Takes `paths` that another start of the program hands over (see TWindowSession); false once
    // the window is gone or closing.
    bool AddToSelection(std::vector<std::string> paths);

    // Gives the tooltips and the keyboard navigation between the controls their look at a
    // message from the queue; true when that dealt with it.
    bool PreTranslateMessage(MSG& message);

    void Button1Click() { Session.Button1Click(); }
    void Button2Click() { Session.Button2Click(); }
    void BitBtn1Click() { Session.BitBtn1Click(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void FormCreate();
    // Fits the font, the About images, the controls' places and the window's size to `dpi`.
    void ApplyDpi(UINT dpi);
    // Sets `font` on every control and their captions in the language of `texts`, and answers
    // the width each caption needs, at 96 DPI.
    TCaptionWidths CaptionWidths(HFONT font, const TTextCatalogue& texts);
    SIZE FrameSize() const;
    int Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(Dpi), 96); }
    HWND Control(TControlId id) const { return GetDlgItem(Window, id); }
    void Clicked(int id);
    void Activated(bool active);
    void FilesDropped(HDROP drop);
    // Keeps the tab stop on whichever radio button is checked.
    void UpdateRadioTabStops();

    // What the session reads and sets on the form.
    bool IsChecked(TOptionControl control) const override;
    void EnableRunButton(bool enabled) override;
    std::optional<std::vector<std::string>> ExecuteOpenDialog() override;
    std::optional<TJoinTarget> ExecuteSaveDialog(const std::string& folder) override;

    HINSTANCE Instance;
    TWindowClass Class;
    HWND Window = nullptr;
    HWND Tooltip = nullptr;
    UINT Dpi = 96;
    // The client size and the controls' places at 96 DPI, wider than the form table's where the
    // captions of the user's language need it.
    TFormLayout Layout;
    TGdiObject<HFONT> Font;
    TImageList AboutImages;
    HWND LastFocus = nullptr;
    TWin32Toolkit Toolkit;
    TWindowSession Session;
};

} // namespace fourmend
