#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace fourmend {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    QString shown = QString::fromLocal8Bit(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QApplication::applicationDisplayName(), shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowMessage(QWidget* parent, const std::string& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    ShowBox(parent, QMessageBox::Critical, message);
}

} // namespace fourmend
