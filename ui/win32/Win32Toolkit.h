// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BusyWindow.h"
#include "ProgressBox.h"
#include "TaskbarProgress.h"
#include "WindowSession.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace fourmend {

// The window session's toolkit in Win32's terms, for one window: calls posted to the window's
// queue, message loops of its own to wait in, a timer, the progress box with the taskbar button's
// progress, and the message boxes over the window. The window hands it the messages it posts to
// itself (HandleMessage) and its keyboard and tooltip handling (`preTranslate`).
class TWin32Toolkit final : public TWindowToolkit {
public:
    // Shows the texts of `texts`, which must outlive it.
    TWin32Toolkit(HINSTANCE instance, const TTextCatalogue& texts,
                  std::function<bool(MSG&)> preTranslate);
    TWin32Toolkit(const TWin32Toolkit&) = delete;
    TWin32Toolkit& operator=(const TWin32Toolkit&) = delete;

    // The window it works for, from its creation until it is gone (nullptr then).
    void Attach(HWND window);
    // Whether a command works, which the window's cursor shows.
    bool Busy() const { return BusyFlag; }
    // Deals with a message the toolkit posted to the window or its timer; false for any other.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    const TTextCatalogue& Texts() const override { return Catalogue; }
    void Post(std::function<void()> call) override;
    bool HandleEventsUntil(const std::function<bool()>& done) override;
    void After(std::chrono::milliseconds delay, std::function<void()> call) override;
    void SetBusy(bool busy) override;
    void Close() override;
    void ShowTitle(const std::string& title) override;
    void BeginProgress(std::function<void()> cancel) override;
    void ShowProgressBox(const TRunProgress& progress) override;
    void ShowProgress(const TRunProgress& progress) override;
    void EndProgress() override;
    void ShowMessage(const std::string& text) override;
    TReportAnswer ShowReport(const std::string& report, const std::string& details,
                             const std::string& wholeDetails, bool offerJoin) override;
    void ShowErrorBox(const std::string& message) override;

private:
    HINSTANCE Instance;
    const TTextCatalogue& Catalogue;
    std::function<bool(MSG&)> PreTranslate;
    HWND Window = nullptr;
    // Where other threads post to: the window, for as long as it exists.
    std::atomic<HWND> PostTarget = nullptr;
    bool BusyFlag = false;
    std::optional<TBusyWindow> BusyWindow;
    // Each request of After has a timer of its own: what it calls when it fires, by the timer's
    // id, and the id of the next.
    std::map<UINT_PTR, std::function<void()>> TimerCalls;
    UINT_PTR NextTimer = 1;
    // A request to end the program that came while the session waited, passed on afterwards.
    std::optional<int> QuitCode;
    // The progress box's Cancel during a run; the box is made when it first shows, the taskbar
    // button's progress with the first box, and kept until after the last has gone.
    std::function<void()> CancelRun;
    std::unique_ptr<TTaskbarProgress> Taskbar;
    std::unique_ptr<TProgressBox> Progress;
};

} // namespace fourmend
