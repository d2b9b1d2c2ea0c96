// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundRun.h"
#include "FileServices.h"
#include "FormControls.h"
#include "Handles.h"
#include "ProgressBox.h"
#include "RunOptions.h"
#include "WindowCommands.h"

#include <windows.h>

#include <functional>
#include <memory>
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
class TForm1 {
public:
    TForm1(HINSTANCE instance, TFileServices& services);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    HWND Handle() const { return Window; }

    // Shows the window, centred on its monitor's work area.
    void Show(int showCommand);

    // Makes `paths` the selection and notes their dates, as a confirmed dialog or a drop does.
    void ConfirmSelection(std::vector<std::string> paths);
    // Adds `paths` to the selection, as another program started with them hands them over; false
    // while the window takes no input (a command works or a box is open over it).
    bool AddToSelection(std::vector<std::string> paths);

    // Gives the tooltips and the keyboard navigation between the controls their look at a
    // message from the queue; true when that dealt with it.
    bool PreTranslateMessage(MSG& message);

    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void FormCreate();
    // Fits the font, the About images, the controls' places and the window's size to `dpi`.
    void ApplyDpi(UINT dpi);
    // The window's font at the largest size, down to a smallest one, at which every caption fits
    // its control; the controls are set in it.
    TGdiObject<HFONT> FittingFont();
    bool CaptionsFit() const;
    SIZE FrameSize() const;
    int Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(Dpi), 96); }
    HWND Control(TControlId id) const { return GetDlgItem(Window, id); }
    void Clicked(int id);
    void Activated(bool active);
    void FilesDropped(HDROP drop);
    // Keeps the tab stop on whichever radio button is checked.
    void UpdateRadioTabStops();
    TRunOptions OptionsFromWindow() const;
    // Runs the batch on a thread of its own while this thread's messages go on, with the
    // progress box once the run takes long, and returns when the run has ended.
    TRunResult RunInBackground();
    void ShowProgressBox();
    // Handles this thread's messages until `done` is set by one of them; a request to end the
    // program calls `onQuit` and is passed on afterwards.
    void PumpMessagesUntil(const bool& done, const std::function<void()>& onQuit);
    // Closes the window if it was asked to close while a command worked.
    void CloseIfAsked();

    HINSTANCE Instance;
    TWindowCommands Commands;
    TWindowClass Class;
    HWND Window = nullptr;
    HWND Tooltip = nullptr;
    UINT Dpi = 96;
    TGdiObject<HFONT> Font;
    TImageList AboutImages;
    HWND LastFocus = nullptr;
    bool Busy = false;
    // The run that works now, if any, and what the window knows of it.
    TBackgroundRun* ActiveRun = nullptr;
    // Made with the first progress box, and kept until after the last has gone.
    std::unique_ptr<TTaskbarProgress> Taskbar;
    std::unique_ptr<TProgressBox> Progress;
    bool RunFinished = false;
    bool SelectionNoted = false;
    // Closing the window while a command works cancels a run and closes the window once the
    // command has ended.
    bool CloseAfterWork = false;
};

} // namespace fourmend
