// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

class QTextEdit;

namespace fourmend {

// Makes what is copied of the report box's details hold every name whole, where the details show
// a long name with its middle cut out: Ctrl+C in the details and their context menu's "Copy"
// put the chosen part of the lines on the clipboard as `wholeLines` (one per line of the details)
// have it. Lives as long as the details, whose child it becomes.
class TDetailsCopy final : public QObject {
public:
    TDetailsCopy(QTextEdit& details, QStringList wholeLines);

    // Puts the part of the lines chosen in the details on the clipboard, with its names whole;
    // says whether any was chosen.
    bool Copy() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen part of the lines, with its names whole, one a line.
    QString ChosenWhole() const;
    void ShowContextMenu(const QPoint& where);

    QTextEdit& Details;
    QStringList WholeLines;
};

} // namespace fourmend
