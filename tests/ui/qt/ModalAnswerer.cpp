// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>

namespace fourmend::testing {

// A 5 ms timer looks for a visible modal widget and hands it to the oldest queued answer. This
// works while the code under test blocks in a dialog, because the dialog's own event loop keeps
// timers firing. RecordAndClose makes an answer that fills the caller's record before its click
// ends the box.
TModalAnswerer::TModalAnswerer() {
    connect(&Timer, &QTimer::timeout, this, &TModalAnswerer::Poll);
    Timer.start(5);
}

void TModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (Answers.empty() || modal == nullptr || !modal->isVisible()) {
        return;
    }
    // Dequeued before the call, since an answer may open another dialog, whose loop runs Poll
    // again and needs the next answer.
    const TAnswer answer = std::move(Answers.front());
    Answers.pop_front();
    answer(modal);
}

TModalAnswerer::TAnswer RecordAndClose(TShownBox& shown) {
    // Captured by reference: `shown` must outlive the queued answer.
    return [&shown](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr) {
            shown.Title = QStringLiteral("not a message box");
            widget->close();
            return;
        }
        shown.Title = box->windowTitle();
        shown.Text = box->text();
        shown.Details = box->detailedText();
        shown.Icon = box->icon();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QFontInfo face(label->font());
            shown.TextFamily = face.family();
            shown.TextFixedPitch = face.fixedPitch();
        }
        // The first button with the accept role is clicked, or else the box's first button.
        QAbstractButton* accept = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            shown.Buttons.append(button->text());
            if (accept == nullptr && box->buttonRole(button) == QMessageBox::AcceptRole) {
                accept = button;
            }
        }
        shown.ParentEnabled = box->parentWidget() == nullptr || box->parentWidget()->isEnabled();
        (accept != nullptr ? accept : box->buttons().front())->click();
    };
}

} // namespace fourmend::testing
