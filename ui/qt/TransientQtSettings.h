// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTemporaryDir>

namespace fourmend {

// Qt's own file dialog keeps its folder, history and column widths in the user's settings and
// reads them back at the next start. For as long as it lives, this object sends Qt's user
// settings to a temporary folder instead, and removes it afterwards, so that the program keeps
// nothing once it ends. Create it before any dialog and let it outlive them all.
class TTransientQtSettings {
public:
    TTransientQtSettings();
    TTransientQtSettings(const TTransientQtSettings&) = delete;
    TTransientQtSettings& operator=(const TTransientQtSettings&) = delete;
    ~TTransientQtSettings();

private:
    QString PreviousFolder;
    QTemporaryDir Folder;
};

} // namespace fourmend
