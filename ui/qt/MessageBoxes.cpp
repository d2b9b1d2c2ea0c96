// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

namespace fourmend {

namespace {

QString WithPlainLineEnds(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The report's box. Ctrl+C copies the report as it is shown, when no lines of the details are
// chosen (those QMessageBox copies itself): not the title, which is always the program's name,
// nor the details, which may be 100,000 lines and have their own copy.
class TReportBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy) && !DetailsChosen()) {
            QGuiApplication::clipboard()->setText(text());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    bool DetailsChosen() const {
        const auto* details = findChild<QTextEdit*>();
        return details != nullptr && details->isVisible() && details->textCursor().hasSelection();
    }
};

// Shows the box; true when the button captioned `extraCaption`, where there is one, closed it.
template <typename TBox = QMessageBox>
bool ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
             const QString& details = {}, const QString& extraCaption = {}) {
    TBox box(icon, QApplication::applicationDisplayName(),
             WithPlainLineEnds(QString::fromLocal8Bit(text)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
    }
    QPushButton* extra = nullptr;
    if (!extraCaption.isEmpty()) {
        // An action of its own, so that Enter and Esc still close the box with OK.
        extra = box.addButton(extraCaption, QMessageBox::ActionRole);
        extra->setObjectName(QStringLiteral("JoinButton"));
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.exec();
    return extra != nullptr && box.clickedButton() == extra;
}

} // namespace

void ShowMessage(QWidget* parent, const std::string& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

bool ShowReport(QWidget* parent, const std::string& report, const std::string& details,
                const QString& joinCaption) {
    return ShowBox<TReportBox>(
        parent, QMessageBox::NoIcon, report,
        WithPlainLineEnds(QFile::decodeName(QByteArray::fromStdString(details))), joinCaption);
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    ShowBox(parent, QMessageBox::Critical, message);
}

} // namespace fourmend
