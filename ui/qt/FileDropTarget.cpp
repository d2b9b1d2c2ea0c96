// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <algorithm>

namespace fourmend {

namespace {

// Whether the drag carries local files and nothing else.
bool CarriesLocalFiles(const QDropEvent& event) {
    const QList<QUrl> urls = event.mimeData()->urls();
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// The path of a local file URL as the file system's own bytes, taken from its percent-encoding, so
// that a name that is not valid UTF-8 reaches the same file. A host stays in front, as a network
// path, as QUrl::toLocalFile has it.
std::string LocalPathBytes(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded);
    const std::string prefix = host.isEmpty() ? "" : "//" + host.toStdString();
    return prefix +
           QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace

TFileDropTarget::TFileDropTarget(QWindow& window, std::function<bool()> takes,
                                 std::function<bool(std::vector<std::string>)> dropped)
    : QObject(&window), Takes(std::move(takes)), Dropped(std::move(dropped)) {
    window.installEventFilter(this);
}

bool TFileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Asked again as the drag moves, since a command may begin or end meanwhile.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (CarriesLocalFiles(*drag) && Takes()) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths;
        if (CarriesLocalFiles(*drop)) {
            for (const QUrl& url : drop->mimeData()->urls()) {
                paths.push_back(LocalPathBytes(url));
            }
        }
        if (!paths.empty() && Dropped(std::move(paths))) {
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace fourmend
