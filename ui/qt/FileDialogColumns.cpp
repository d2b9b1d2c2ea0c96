// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDialogColumns.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace fourmend {

namespace {

enum TColumn { clName, clSize, clType, clDate, clCount };

// The width the view's items need to show `texts` in full, measured by the view's style as its
// delegate does; `withIcon` for the name column, whose items carry the file's icon.
int ItemWidth(const QTreeView& view, const QStringList& texts, bool withIcon) {
    QStyleOptionViewItem item;
    item.initFrom(&view);
    item.font = view.font();
    item.fontMetrics = QFontMetrics(view.font());
    item.features = QStyleOptionViewItem::HasDisplay;
    if (withIcon) {
        const int side = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        item.features |= QStyleOptionViewItem::HasDecoration;
        item.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(side, side);
    }
    int widest = 0;
    for (const QString& text : texts) {
        item.text = text;
        widest = std::max(
            widest,
            view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), &view).width());
    }
    return widest;
}

// What the dialog's file model shows for ordinary recordings, formatted as it formats them.
std::array<QStringList, clCount> RecordingTexts() {
    const QLocale locale = QLocale::system();
    QStringList sizes;
    for (const qint64 bytes : {qint64(999), qint64(1023) << 10, qint64(1023) << 20, qint64(3) << 30,
                               qint64(1023) << 30}) {
        sizes.append(locale.formattedDataSize(bytes));
    }
    QStringList dates;
    const int year = QDate::currentDate().year();
    for (int month = 1; month <= 12; ++month) {
        dates.append(locale.toString(QDateTime(QDate(year, month, 28), QTime(23, 58, 58)),
                                     QLocale::ShortFormat));
    }
    const QMimeType avi =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("a.avi"), QMimeDatabase::MatchExtension);
    return {QStringList{QStringLiteral("recording 2026-12-15 part 3.avi")}, sizes,
            QStringList{avi.comment().isEmpty() ? avi.name() : avi.comment()}, dates};
}

// Widens the columns and then the dialog, whose parts have their places once it shows.
void FitNow(QFileDialog& dialog, QTreeView& view) {
    QHeaderView* header = view.header();
    const std::array<QStringList, clCount> texts = RecordingTexts();
    int columnsWidth = 0;
    for (int column = 0; column < clCount; ++column) {
        const int needed = std::max(ItemWidth(view, texts[column], column == clName),
                                    header->sectionSizeHint(column));
        header->resizeSection(column, std::max(header->sectionSize(column), needed));
        columnsWidth += header->sectionSize(column);
    }

    // The view gets all the width the dialog gains; the sidebar keeps its own.
    const int viewWidth = columnsWidth + 2 * view.frameWidth() +
                          view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    int width = dialog.width() + std::max(0, viewWidth - view.width());
    if (const QScreen* screen = dialog.screen()) {
        width = std::min(width, screen->availableGeometry().width());
    }
    // Only resized: the dialog places itself, centred over the window, after this.
    dialog.resize(std::max(width, dialog.width()), dialog.height());
}

// Fits the dialog when it first shows, before it places itself, then goes.
class TFitAtFirstShow : public QObject {
public:
    TFitAtFirstShow(QFileDialog& dialog, QTreeView& view) : QObject(&dialog), View(view) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            FitNow(static_cast<QFileDialog&>(*watched), View);
            deleteLater();
        }
        return false;
    }

private:
    QTreeView& View;
};

} // namespace

void FitColumnsToRecordings(QFileDialog& dialog) {
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        new TFitAtFirstShow(dialog, *view);
    }
}

} // namespace fourmend
