// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DroppedFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace fourmend::testing {

// Plays a drag as two events sent straight to the form's QWindow, the drop only after an accepted
// enter. The form needs a native window already, as windowHandle() is null without one.
bool DropFiles(QWidget& form, const std::vector<std::string>& paths) {
    QWindow& window = *form.windowHandle();
    QMimeData files;
    QList<QUrl> urls;
    for (const auto& path : paths) {
        urls.append(
            QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/")));
    }
    files.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so acceptance can only come from handling the event.
    enter.setAccepted(false);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return true;
}

} // namespace fourmend::testing
