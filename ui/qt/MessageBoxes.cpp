// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageBoxes.h"

#include "DetailsCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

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

// Shows the box; true when the button captioned `extraCaption`, where there is one, closed it.
template <typename TBox = QMessageBox>
bool ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
             const std::function<void(TBox&)>& prepare = {}, const QString& extraCaption = {}) {
    TBox box(icon, QApplication::applicationDisplayName(),
             WithPlainLineEnds(QString::fromLocal8Bit(text)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (prepare) {
        prepare(box);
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

// Lines joined by "\r\n", names in the platform's bytes, as the box shows them.
QString DetailsLines(const std::string& details) {
    return WithPlainLineEnds(QFile::decodeName(QByteArray::fromStdString(details)));
}

} // namespace

void ShowMessage(QWidget* parent, const std::string& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

bool ShowReport(QWidget* parent, const std::string& report, const std::string& details,
                const std::string& wholeDetails, const QString& joinCaption) {
    const auto withDetails = [&](TReportBox& box) {
        if (!details.empty()) {
            box.SetDetails(DetailsLines(details), DetailsLines(wholeDetails));
        }
    };
    return ShowBox<TReportBox>(parent, QMessageBox::NoIcon, report, withDetails, joinCaption);
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    ShowBox(parent, QMessageBox::Critical, message);
}

} // namespace fourmend
