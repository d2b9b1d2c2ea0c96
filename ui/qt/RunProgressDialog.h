// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundWork.h"
#include "TextCatalogue.h"

#include <QProgressDialog>

namespace fourmend {

// What a long run shows over the window: a bar, "File N of M", the name of the file at hand and
// a Cancel button, and a long search of a selection's folders "Looking in folders... N files
// found" over a busy bar, and a join "Joining piece N of M", the piece's name and a bar of the
// bytes written; Escape and the close box act as Cancel, which emits canceled() and hides
// the dialog for good. The session has it shown once the run has lasted a while, so that a quick
// run shows nothing.
class TRunProgressDialog : public QProgressDialog {
    Q_OBJECT

public:
    // Its texts are those of `texts`, which must outlive it.
    TRunProgressDialog(QWidget* parent, const TTextCatalogue& texts);

    // Shows where the run has got to, unless the run was cancelled.
    void ShowProgress(const TRunProgress& progress);

    // Escape that reaches the dialog itself rather than its shortcut (the dialog is not yet the
    // active window) would only hide it, and the run would go on unseen: it cancels as well.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TTextCatalogue& Texts;
};

} // namespace fourmend
