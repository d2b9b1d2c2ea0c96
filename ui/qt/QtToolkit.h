// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "WindowSession.h"

#include <memory>

class QEventLoop;
class QWidget;

namespace fourmend {

class TRunProgressDialog;

// The window session's toolkit in Qt's terms, for one window: calls posted to its thread's queue,
// nested event loops to wait in, the run's progress dialog and the message boxes over the window.
class TQtToolkit final : public TWindowToolkit {
public:
    // Shows the texts of `texts`, which must outlive it.
    TQtToolkit(QWidget& window, const TTextCatalogue& texts);
    TQtToolkit(const TQtToolkit&) = delete;
    TQtToolkit& operator=(const TQtToolkit&) = delete;
    ~TQtToolkit() override;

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
    QWidget& Window;
    const TTextCatalogue& Catalogue;
    // The loop that waits for the session's work, which a posted call wakes to look again; and
    // whether the application has quit every loop, after which none would start.
    QEventLoop* Waiting = nullptr;
    bool Quitting = false;
    std::unique_ptr<TRunProgressDialog> Progress;
};

} // namespace fourmend
