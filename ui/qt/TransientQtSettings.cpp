// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TransientQtSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace fourmend {

namespace {

// The folder that Qt's user settings go to now, as the file of Qt's own settings shows it.
QString UserSettingsFolder() {
    const QSettings qtSettings(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("QtProject"));
    return QFileInfo(qtSettings.fileName()).absolutePath();
}

} // namespace

TTransientQtSettings::TTransientQtSettings() : PreviousFolder(UserSettingsFolder()) {
    // Without a temporary folder Qt keeps its settings where it always does; the program still
    // works.
    if (!Folder.isValid()) {
        qWarning("Cannot make a temporary folder for Qt's settings: %s",
                 qUtf8Printable(Folder.errorString()));
        return;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
}

TTransientQtSettings::~TTransientQtSettings() {
    if (Folder.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, PreviousFolder);
    }
}

} // namespace fourmend
