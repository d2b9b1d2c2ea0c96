// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationSetup.h"

#include "ProgramInfo.h"
#include "SansFace.h"

#include <QApplication>
#include <QIcon>

namespace fourmend {

void SetUpApplication() {
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    QApplication::setDesktopFileName(QStringLiteral("fourmend"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fourmend.png")));
    UseSansFaceEverywhere();
}

} // namespace fourmend
