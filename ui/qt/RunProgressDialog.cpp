// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RunProgressDialog.h"

#include "WindowSession.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <limits>

namespace fourmend {

namespace {

// Wide enough for a recording's usual name; longer names lose their middle, so that the dialog
// keeps its size while the names change under it.
constexpr int NameWidth = 300;

// `shownPath` in `width` pixels of `metrics`: whole when it fits; else its folders lose their
// middle, so that the file's name stays whole, and a name wider than that loses its own middle.
QString FittedPath(const QString& shownPath, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(shownPath) <= width) {
        return shownPath;
    }
    const QString name = QFileInfo(shownPath).fileName();
    const QString folder = shownPath.left(shownPath.size() - name.size());
    const int nameWidth = metrics.horizontalAdvance(name);
    const int folderWidth = width - nameWidth;
    if (folder.isEmpty() || folderWidth < metrics.horizontalAdvance(QStringLiteral("\u2026/"))) {
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    }
    return metrics.elidedText(folder, Qt::ElideMiddle, folderWidth) + name;
}

} // namespace

TRunProgressDialog::TRunProgressDialog(QWidget* parent, const TTextCatalogue& texts)
    : QProgressDialog(QString(), QString::fromStdString(texts.Text("Cancel")), 0, 0, parent),
      Texts(texts) {
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QApplication::applicationDisplayName());
    // The bar stays full at the end and the dialog stays until the run is over: the window
    // removes it then.
    setAutoReset(false);
    setAutoClose(false);
    // Not modal, so that the main window can still be closed (which cancels too); the main
    // window is disabled for the run anyway.
    setWindowModality(Qt::NonModal);
    // The label's text is a file name and never markup.
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(NameWidth);
    setLabel(label);
    // The bar's percent in the language's way ("67 %" in German and French), set as it goes.
    auto* bar = new QProgressBar(this);
    setBar(bar);
    // The window decides when the dialog shows, not the dialog's guess at how long the run
    // takes from its first steps.
    setMinimumDuration(std::numeric_limits<int>::max());
}

void TRunProgressDialog::ShowProgress(const TRunProgress& progress) {
    if (wasCanceled()) {
        return;
    }
    if (progress.FilesFound) {
        // How many files a folder holds is known only once it has been looked in: the bar only
        // shows that the search goes on. The empty second line keeps the dialog's size.
        setMaximum(0);
        setLabelText(QString::fromStdString(FileCountText(progress, Texts)) + QLatin1Char('\n'));
        return;
    }
    if (progress.Count == 0) {
        return;
    }
    if (progress.JoinedBytes) {
        // A join's bar counts its bytes, which no int holds.
        setMaximum(ProgressBarRange);
        setValue(ProgressBarValue(progress));
    } else {
        setMaximum(static_cast<int>(progress.Count));
        // The bar counts the files done; the text names the one at hand.
        setValue(static_cast<int>(progress.Number - 1));
    }
    // Qt's own placeholders begin with '%' too; a percent text has none of them.
    findChild<QProgressBar*>()->setFormat(QString::fromStdString(PercentText(progress, Texts)));
    const QString shown = FittedPath(
        QFile::decodeName(QByteArray::fromStdString(progress.ShownPath)), fontMetrics(), NameWidth);
    setLabelText(QString::fromStdString(FileCountText(progress, Texts)) + QLatin1Char('\n') +
                 shown);
}

void TRunProgressDialog::reject() {
    // canceled() hides the dialog through QProgressDialog's own cancel().
    emit canceled();
}

void TRunProgressDialog::showEvent(QShowEvent* event) {
    // Over the dialog the pointer shows that the program works and still takes a click.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    QProgressDialog::showEvent(event);
}

} // namespace fourmend
