// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for the window's start: a bare Qt window of the same size and title with one
// button, and nothing else.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fourmend"));
    window.setFixedSize(169, 153);
    QPushButton button(QStringLiteral("Open DivX-Files"), &window);
    button.setGeometry(8, 8, 153, 25);
    window.show();
    return QApplication::exec();
}
