// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageBoxes.h"

#include "DetailsCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextEdit>

namespace fourmend {

namespace {

QString WithPlainLineEnds(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The report's box. Ctrl+C copies the report as it is shown, when no lines of the details are
// chosen: not the title, which is always the program's name, nor the details, which may be
// 100,000 lines and have their own copy. Where lines of the details are chosen it copies them, as
// it does in the details, with their names whole.
class TReportBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Shows `details` behind the "Show Details..." button, whose copy holds `wholeDetails`.
    void SetDetails(const QString& details, const QString& wholeDetails) {
        setDetailedText(details);
        if (auto* shown = findChild<QTextEdit*>()) {
            DetailsCopy = new TDetailsCopy(*shown, wholeDetails.split(QLatin1Char('\n')));
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            if (!DetailsChosen()) {
                QGuiApplication::clipboard()->setText(text());
            } else if (DetailsCopy != nullptr) {
                DetailsCopy->Copy();
            }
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

    // Owned by the details.
    TDetailsCopy* DetailsCopy = nullptr;
};

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, QApplication::applicationDisplayName(),
                    WithPlainLineEnds(QString::fromLocal8Bit(text)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Lines joined by "\r\n", names in the platform's bytes, as the box shows them.
QString DetailsLines(const std::string& details) {
    return WithPlainLineEnds(QFile::decodeName(QByteArray::fromStdString(details)));
}

} // namespace

void ShowMessage(QWidget* parent, const std::string& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowReport(QWidget* parent, const std::string& report, const std::string& details,
                const std::string& wholeDetails) {
    TReportBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                   WithPlainLineEnds(QString::fromLocal8Bit(report)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) {
        box.SetDetails(DetailsLines(details), DetailsLines(wholeDetails));
    }
    box.exec();
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    ShowBox(parent, QMessageBox::Critical, message);
}

} // namespace fourmend
