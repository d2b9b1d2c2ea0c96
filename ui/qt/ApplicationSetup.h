// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace fourmend {

// Qt's own texts in the language of `locale`, from Qt's translations; none where they lack it.
std::unique_ptr<QTranslator> QtTextsIn(const QLocale& locale);

// Gives the running QApplication the program's name, version, desktop entry, icon and font, and
// Qt's own texts (the buttons of its dialogs and boxes) in the user's language.
void SetUpApplication();

} // namespace fourmend
