// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

#include <string>

namespace fourmend {

// The character set of the C library's locale (its LC_CTYPE), which a terminal that runs in it
// shows: its name as gettext and iconv know it, and what printed text needs to know of it.
struct TLocaleCharset {
    std::string Name;
    TTextCharset Charset;
};

// The locale's character set. The C locale's ASCII counts as UTF-8, as the command line has
// always written there: names in UTF-8 show as they are, and so do the letters of a catalogue
// that LC_MESSAGES alone chose.
TLocaleCharset LocaleCharset();

} // namespace fourmend
