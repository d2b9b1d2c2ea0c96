// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

namespace fourmend::testing {

// Answers the modal dialogs and message boxes that the code under test opens, in the order they
// appear: each answer is handed the dialog once it is the active modal widget.
class TModalAnswerer : public QObject {
public:
    using TAnswer = std::function<void(QWidget*)>;

    TModalAnswerer();
    void Then(TAnswer answer) { Answers.push_back(std::move(answer)); }
    bool AllAnswered() const { return Answers.empty(); }

private:
    void Poll();

    QTimer Timer;
    std::deque<TAnswer> Answers;
};

// What a message box showed.
struct TShownBox {
    QString Title;
    QString Text;
    QString Details;
    int Icon = -1;
    QStringList Buttons;
    bool ParentEnabled = false;
    // The face the text was drawn in.
    QString TextFamily;
    bool TextFixedPitch = false;
};

// An answer that records a message box and presses its button that accepts it.
TModalAnswerer::TAnswer RecordAndClose(TShownBox& shown);

} // namespace fourmend::testing
