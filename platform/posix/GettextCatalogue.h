// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <string>

namespace fourmend {

// The character set a program wants its texts in: UTF-8 (the windows, whose toolkit takes UTF-8
// whatever the locale), or the locale's (the command line, whose terminal shows the locale's).
enum class TCatalogueCharset { ccUtf8, ccLocale };

// The texts in the user's language through the C library's gettext, from the catalogues
// "fourmend.mo" below `localeFolder` (LANG/LC_MESSAGES/). The language is the one LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG choose, as for every program of the desktop. In a character set
// other than UTF-8, gettext converts the texts, and a character the set lacks becomes what the
// locale's transliteration makes of it ("„" becomes "»" in German, "⟦" "[|"), or "?". The
// character set is the process's: a program has one catalogue.
class TGettextCatalogue final : public TTextCatalogue {
public:
    explicit TGettextCatalogue(const std::string& localeFolder,
                               TCatalogueCharset charset = TCatalogueCharset::ccUtf8);

    std::string Text(const char* english) const override;
    std::string Plural(const char* english, const char* englishPlural,
                       std::uint64_t count) const override;
    const TTextCharset& Charset() const override { return TextCharset; }

private:
    TTextCharset TextCharset;
};

// Takes the user's language and character set from the environment (LC_MESSAGES and LC_CTYPE
// only: numbers and everything else keep the C library's defaults, so that what a program
// prints, file names and numbers, stays the same in every language).
void UseUserLanguage();

// Where the catalogues of the running program lie: share/locale beside the folder of the
// program's folder (bin/ when installed), or, for a program of a build folder, which lies one or
// two folders deeper, the build folder's share/locale: the nearest that holds the German
// catalogue, which every build has, else the one beside the program's folder.
std::string CatalogueFolder();

} // namespace fourmend
