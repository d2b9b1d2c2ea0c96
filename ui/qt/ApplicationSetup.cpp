// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationSetup.h"

#include "ProgramInfo.h"
#include "SansFace.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <clocale>
#include <cstring>

namespace fourmend {

namespace {

// Qt's own texts in the language the program's own texts are in: the C library's choice of
// messages, which follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG, and keeps English in the C
// locale, where LANGUAGE does not count. Without Qt's translations installed, its texts stay
// English.
void TranslateQtTexts() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
        std::strcmp(messages, "POSIX") == 0) {
        return;
    }
    if (std::unique_ptr<QTranslator> translator = QtTextsIn(QLocale::system())) {
        // The application keeps it for as long as it runs.
        translator->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator.release());
    }
}

} // namespace

std::unique_ptr<QTranslator> QtTextsIn(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    return translator;
}

void SetUpApplication() {
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    QApplication::setDesktopFileName(QStringLiteral("fourmend"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fourmend.png")));
    UseSansFaceEverywhere();
    TranslateQtTexts();
}

} // namespace fourmend
