// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace fourmend {

// The names of the catalogues that may serve a language ("de-AT" gives "MO_DE_AT", "MO_DE"), most
// fitting first.
std::vector<std::wstring> CatalogueResourceNames(const std::wstring& languageName);

// The texts in the user's Windows display language, or the first of the user's preferred
// languages that the program carries a catalogue for: the catalogues are resources of the
// program (RCDATA named MO_ and the language). English when none fits.
std::unique_ptr<TTextCatalogue> UserLanguageCatalogue();

} // namespace fourmend
