// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"
#include "QtToolkit.h"
#include "WindowSession.h"

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QFileDialog;
class QPushButton;
class QRadioButton;

namespace fourmend {

// The program's one window: choose files, pick the code and the options, run, read the report.
// It builds the controls of the form table and hands their events to the session, which decides
// what follows.
class TForm1 : public QWidget, private TWindowForm {
    Q_OBJECT

public:
    // Its texts are those of `texts`, which must outlive it. `watchInterruptions` is asked for a
    // watch during each run and join; without one, nothing can interrupt them. `join` joins a set
    // that agrees; without it, the report offers no join.
    TForm1(TFileServices& services, const TTextCatalogue& texts,
           TInterruptionWatch watchInterruptions = {}, TJoinCalls join = {},
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls of the form table, each named there by its role.
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // The open-file dialog, made when it is first needed: its model, icons and the MIME
    // database take longer to set up than the whole window.
    QFileDialog* OpenDialog1 = nullptr;

    // The files of the next run, as the platform's bytes, in the order they were chosen.
    const std::vector<std::string>& Selection() const { return Session.Selection(); }
    const TFileDates& Dates() const { return Session.Dates(); }
    // How many files a run works on at once: DefaultJobs unless set, 1 for one after another.
    void SetJobs(std::size_t jobs) { Session.SetJobs(jobs); }

    // Makes `paths` (the platform's bytes, in this order) the selection and notes their dates, as
    // a drop does, and enables the run button.
    void ConfirmSelection(std::vector<std::string> paths);

public slots:
    void Button1Click() { Session.Button1Click(); }
    void Button2Click() { Session.Button2Click(); }
    void BitBtn1Click() { Session.BitBtn1Click(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    QFileDialog& OpenDialog();

    // What the session reads and sets on the form.
    bool IsChecked(TOptionControl control) const override;
    void EnableRunButton(bool enabled) override;
    std::optional<std::vector<std::string>> ExecuteOpenDialog() override;
    std::optional<TJoinTarget> ExecuteSaveDialog(const std::string& folder) override;

    TQtToolkit Toolkit;
    TWindowSession Session;
    bool Centred = false;
    // The folder of the last selection confirmed in the dialog, kept while the program runs.
    QString LastFolder;
};

} // namespace fourmend
