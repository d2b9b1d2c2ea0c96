// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailsCopy.h"

#include "WholeDetailsCopy.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace fourmend {

TDetailsCopy::TDetailsCopy(QTextEdit& details, QStringList wholeLines)
    : QObject(&details), Details(details), WholeLines(std::move(wholeLines)) {
    // Keys come to the text field, a mouse's context menu to the part that shows the text.
    Details.installEventFilter(this);
    Details.viewport()->installEventFilter(this);
}

// Pairs each line of the document with the entry of WholeLines that has its block number, so the
// two counts must agree before any line is looked up.
QString TDetailsCopy::ChosenWhole() const {
    const QTextCursor cursor = Details.textCursor();
    const QTextDocument& document = *Details.document();
    if (document.blockCount() != WholeLines.size()) {
        // A name broke a line of its own: the lines no longer match, and are copied as shown.
        return cursor.selection().toPlainText();
    }
    // The cursor gives the smaller position as the start, whichever way the user dragged.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QStringList lines;
    const QTextBlock last = document.findBlock(end);
    for (QTextBlock block = document.findBlock(start); block.isValid(); block = block.next()) {
        const std::u16string shown = block.text().toStdU16String();
        const std::u16string whole = WholeLines[block.blockNumber()].toStdU16String();
        // Turns document positions into offsets within this line. With 14 to 30 chosen, a line at
        // position 10 gets from 4 and to 20, and one at 25 gets 0 and 5. Before the last line,
        // `to` can lie past the line's text.
        const auto from = static_cast<std::size_t>(std::max(start - block.position(), 0));
        const auto to = static_cast<std::size_t>(end - block.position());
        const std::u16string_view part = WholePartOf(shown, whole, from, to);
        lines.append(QString::fromUtf16(part.data(), static_cast<qsizetype>(part.size())));
        if (block == last) {
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// With nothing chosen, the clipboard keeps what it held.
bool TDetailsCopy::Copy() const {
    if (!Details.textCursor().hasSelection()) {
        return false;
    }
    QGuiApplication::clipboard()->setText(ChosenWhole());
    return true;
}

void TDetailsCopy::ShowContextMenu(const QPoint& where) {
    QMenu* menu = Details.createStandardContextMenu();
    if (menu == nullptr) {
        return;
    }
    // The menu's own Copy would take the lines as shown.
    if (auto* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"))) {
        // Without this, the text field's own copy would still run on the same click.
        QObject::disconnect(copy, &QAction::triggered, nullptr, nullptr);
        QObject::connect(copy, &QAction::triggered, this, [this] { Copy(); });
    }
    // The caller owns the menu, and popup returns while it is still open, so it is deleted when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(where);
}

bool TDetailsCopy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // The key counts as handled even when nothing was chosen, so the text field's own copy
        // never runs.
        Copy();
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace fourmend
