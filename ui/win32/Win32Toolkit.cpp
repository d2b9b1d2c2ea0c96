// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Win32Toolkit.h"

#include "MessageBoxes.h"
#include "ReportBox.h"
#include "WideText.h"

#include <utility>

namespace fourmend {

namespace {

// A call posted to the window's thread: its lParam is the call, which the window then owns.
constexpr UINT WM_POSTED_CALL = WM_APP + 1;

} // namespace

TWin32Toolkit::TWin32Toolkit(HINSTANCE instance, const TTextCatalogue& texts,
                             std::function<bool(MSG&)> preTranslate)
    : Instance(instance), Catalogue(texts), PreTranslate(std::move(preTranslate)) {}

// Called with the handle while the window is being created and with null when it is destroyed.
// After null, Post drops its calls, After and Close do nothing, and HandleEventsUntil leaves its
// loop.
void TWin32Toolkit::Attach(HWND window) {
    Window = window;
    PostTarget = window;
    // The timers of a window that is gone never fire.
    TimerCalls.clear();
}

bool TWin32Toolkit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_POSTED_CALL) {
        // Owned again before it runs, so that the call is freed even when it throws.
        const std::unique_ptr<std::function<void()>> call(
            reinterpret_cast<std::function<void()>*>(lParam));
        (*call)();
        return true;
    }
    if (message == WM_TIMER) {
        const auto found = TimerCalls.find(wParam);
        if (found == TimerCalls.end()) {
            return false;
        }
        // A Win32 timer repeats until killed. It ends before the call runs, so a call that handles
        // messages itself is not started a second time.
        KillTimer(Window, wParam);
        // Taken out of the map first: the call may add timers through After, or destroy the
        // window, which makes Attach clear the map.
        const std::function<void()> call = std::move(found->second);
        TimerCalls.erase(found);
        call();
        return true;
    }
    return false;
}

void TWin32Toolkit::Post(std::function<void()> call) {
    auto posted = std::make_unique<std::function<void()>>(std::move(call));
    // Read once, so that the test and the post use the same window.
    const HWND target = PostTarget;
    if (target != nullptr &&
        PostMessageW(target, WM_POSTED_CALL, 0, reinterpret_cast<LPARAM>(posted.get()))) {
        // The queued message owns the call now. When posting fails, `posted` still owns it and
        // frees it without running it.
        posted.release();
    }
}

// Handles messages until `done` holds, and answers false only when WM_QUIT arrives first. `done`
// is tested between messages and GetMessageW blocks, so whatever makes it true must also send a
// message, as Post does.
bool TWin32Toolkit::HandleEventsUntil(const std::function<bool()>& done) {
    MSG message;
    // A window destroyed meanwhile would never hear that the work is done.
    while (!done() && Window != nullptr) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            break;
        }
        if (got == 0) {
            // Kept because GetMessageW has taken WM_QUIT off the queue. With exit code 0, this
            // call keeps 0 and answers false; a later call that gets to its end posts 0 again for
            // the outer loop.
            QuitCode = static_cast<int>(message.wParam);
            return false;
        }
        // The progress box gets its keyboard messages before the main window's own translation
        // sees them.
        if (Progress && IsDialogMessageW(Progress->Handle(), &message)) {
            continue;
        }
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A request to end the program is passed on once the work has ended.
    if (QuitCode) {
        PostQuitMessage(*std::exchange(QuitCode, std::nullopt));
    }
    return true;
}

void TWin32Toolkit::After(std::chrono::milliseconds delay, std::function<void()> call) {
    // Without a window there is no thread of the window's to call it on.
    if (Window == nullptr) {
        return;
    }
    // Numbers are not reused, so a WM_TIMER still queued for a killed timer finds no entry instead
    // of a newer call.
    const UINT_PTR timer = NextTimer++;
    if (SetTimer(Window, timer, static_cast<UINT>(delay.count()), nullptr) != 0) {
        TimerCalls.emplace(timer, std::move(call));
    }
}

void TWin32Toolkit::SetBusy(bool busy) {
    if (busy) {
        BusyWindow.emplace(Window, BusyFlag);
    } else {
        BusyWindow.reset();
    }
}

void TWin32Toolkit::Close() {
    if (Window != nullptr) {
        // Sent, not posted: the window has refused or been destroyed by the time this returns, and
        // `Window` may then be null.
        SendMessageW(Window, WM_CLOSE, 0, 0);
    }
}

void TWin32Toolkit::ShowTitle(const std::string& title) {
    if (Window != nullptr) {
        SetWindowTextW(Window, WideShowingInvalid(title).c_str());
    }
}

void TWin32Toolkit::BeginProgress(std::function<void()> cancel) {
    CancelRun = std::move(cancel);
}

void TWin32Toolkit::ShowProgressBox(const TRunProgress& progress) {
    if (Progress) {
        return;
    }
    if (!Taskbar) {
        Taskbar = std::make_unique<TTaskbarProgress>(Window);
    }
    // The box looks up `CancelRun` when it is used, not when the box is made.
    Progress = std::make_unique<TProgressBox>(Window, Instance, Catalogue, *Taskbar, [this] {
        if (CancelRun) {
            CancelRun();
        }
    });
    Progress->ShowProgress(progress);
}

void TWin32Toolkit::ShowProgress(const TRunProgress& progress) {
    if (Progress) {
        Progress->ShowProgress(progress);
    }
}

void TWin32Toolkit::EndProgress() {
    // Also valid when no box was opened. `Taskbar` stays for the next run.
    Progress.reset();
    CancelRun = nullptr;
}

void TWin32Toolkit::ShowMessage(const std::string& text) {
    fourmend::ShowMessage(Window, text);
}

TReportAnswer TWin32Toolkit::ShowReport(const std::string& report, const std::string& details,
                                        const std::string& wholeDetails, bool offerJoin) {
    return fourmend::ShowReport(Window, Instance, Catalogue, report, details, wholeDetails,
                                offerJoin)
               ? TReportAnswer::Join
               : TReportAnswer::Close;
}

void TWin32Toolkit::ShowErrorBox(const std::string& message) {
    fourmend::ShowErrorBox(Window, message);
}

} // namespace fourmend
