// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtToolkit.h"

#include "MessageBoxes.h"
#include "RunProgressDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace fourmend {

namespace {

// What a posted call's wake-up returns from the loop that waits, told apart from the
// application quitting every loop.
constexpr int PostedCallRan = 0x464d;

} // namespace

TQtToolkit::TQtToolkit(QWidget& window, const TTextCatalogue& texts)
    : Window(window), Catalogue(texts) {}

TQtToolkit::~TQtToolkit() = default;

void TQtToolkit::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(
        &Window,
        [this, call = std::move(call)] {
            call();
            if (Waiting != nullptr) {
                Waiting->exit(PostedCallRan);
            }
        },
        Qt::QueuedConnection);
}

bool TQtToolkit::HandleEventsUntil(const std::function<bool()>& done) {
    if (Quitting) {
        // Once the application has quit every loop, a loop would end as soon as it started.
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
    QEventLoop loop;
    Waiting = &loop;
    while (!done()) {
        // The application quits every event loop when it is told to end.
        if (loop.exec() != PostedCallRan) {
            Quitting = true;
            break;
        }
    }
    Waiting = nullptr;
    return !Quitting;
}

void TQtToolkit::After(std::chrono::milliseconds delay, std::function<void()> call) {
    QTimer::singleShot(delay, &Window, std::move(call));
}

void TQtToolkit::SetBusy(bool busy) {
    // The wait cursor shows that a command that takes seconds (thousands of files on a network
    // share) works; the disabled window, that no other command can start meanwhile.
    if (busy) {
        Window.setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        Window.setEnabled(true);
    }
}

void TQtToolkit::Close() {
    Window.close();
}

void TQtToolkit::ShowTitle(const std::string& title) {
    Window.setWindowTitle(QString::fromUtf8(title));
}

void TQtToolkit::BeginProgress(std::function<void()> cancel) {
    Progress = std::make_unique<TRunProgressDialog>(&Window, Catalogue);
    QObject::connect(Progress.get(), &QProgressDialog::canceled, &Window, std::move(cancel));
}

void TQtToolkit::ShowProgressBox(const TRunProgress& progress) {
    Progress->ShowProgress(progress);
    Progress->show();
}

void TQtToolkit::ShowProgress(const TRunProgress& progress) {
    if (Progress) {
        Progress->ShowProgress(progress);
    }
}

void TQtToolkit::EndProgress() {
    Progress.reset();
}

void TQtToolkit::ShowMessage(const std::string& text) {
    fourmend::ShowMessage(&Window, text);
}

TReportAnswer TQtToolkit::ShowReport(const std::string& report, const std::string& details,
                                     const std::string& wholeDetails, bool offerJoin) {
    const QString joinCaption =
        offerJoin ? QString::fromStdString(Catalogue.Text(JoinButtonCaption)) : QString();
    return fourmend::ShowReport(&Window, report, details, wholeDetails, joinCaption)
               ? TReportAnswer::Join
               : TReportAnswer::Close;
}

void TQtToolkit::ShowErrorBox(const std::string& message) {
    fourmend::ShowErrorBox(&Window, message);
}

} // namespace fourmend
