// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SansFace.h"

#include <QApplication>

namespace fourmend {

QFont SansFace() {
    // Qt tries these in order where the named family is missing; the list is application-wide, and
    // repeated calls add no duplicates.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void UseSansFaceEverywhere() {
    QFont font = SansFace();
    const QFont platform = QApplication::font();
    // A font sized in points answers -1 for pixelSize(), and the reverse: a 10-point platform font
    // takes the else branch.
    if (platform.pixelSize() > 0) {
        font.setPixelSize(platform.pixelSize());
    } else {
        font.setPointSizeF(platform.pointSizeF());
    }
    QApplication::setFont(font);
}

} // namespace fourmend
