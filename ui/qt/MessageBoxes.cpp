// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace fourmend {

namespace {

QString WithPlainLineEnds(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
             const QString& details = {}) {
    QMessageBox box(icon, QApplication::applicationDisplayName(),
                    WithPlainLineEnds(QString::fromLocal8Bit(text)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
    }
    box.exec();
}

} // namespace

void ShowMessage(QWidget* parent, const std::string& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowReport(QWidget* parent, const std::string& report, const std::string& details) {
    ShowBox(parent, QMessageBox::NoIcon, report,
            WithPlainLineEnds(QFile::decodeName(QByteArray::fromStdString(details))));
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    ShowBox(parent, QMessageBox::Critical, message);
}

} // namespace fourmend
