// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundRun.h"
#include "FileServices.h"
#include "Interruption.h"
#include "RunOptions.h"
#include "WindowCommands.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;

namespace Ui {
class TForm1;
}

namespace fourmend {

// Watches for a request to stop the program from outside, such as SIGTERM when the desktop logs
// out, for as long as the object it returns lives.
using TInterruptionWatch = std::function<std::unique_ptr<TInterruption>()>;

// The program's one window: choose files, pick the code and the options, run, read the report.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `watchInterruptions` is asked for a watch during each run; without one, nothing can
    // interrupt a run.
    explicit TForm1(TFileServices& services, TInterruptionWatch watchInterruptions = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The open-file dialog, made when it is first needed: its model, icons and the MIME
    // database take longer to set up than the whole window.
    QFileDialog* OpenDialog1 = nullptr;

    // The files of the next run, as the platform's bytes, in the order they were chosen.
    const std::vector<std::string>& Selection() const { return Commands.Selection(); }
    const TFileDates& Dates() const { return Commands.Dates(); }

    // Makes `paths` (the platform's bytes, in this order) the selection and notes their dates, as
    // a drop does, and enables the run button.
    void ConfirmSelection(std::vector<std::string> paths);

public slots:
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    QFileDialog& OpenDialog();
    // Runs the batch on a thread of its own while the window's events go on, with a progress
    // dialog once the run takes long, and returns when it has ended.
    TRunResult RunInBackground(const TInterruption* interruption);
    // Closes the window if it was asked to close while a command worked.
    void CloseIfAsked();
    // Makes `paths` the selection, as a confirmed dialog does.
    void ConfirmSelection(const QStringList& paths);
    TRunOptions OptionsFromWindow() const;

    std::unique_ptr<Ui::TForm1> Ui;
    TWindowCommands Commands;
    TInterruptionWatch WatchInterruptions;
    bool Centred = false;
    // Whether a command works on a thread of its own now, and the run among them, if any.
    // Closing the window then cancels the run and closes the window once the command has ended.
    bool Working = false;
    TBackgroundRun* ActiveRun = nullptr;
    bool CloseAfterWork = false;
    // The folder of the last selection confirmed in the dialog, kept while the program runs.
    QString LastFolder;
};

} // namespace fourmend
