// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <string>

namespace fourmend {

// The About box's text in the language of `texts`: seven lines joined by "\r\n".
std::string AboutText(const TTextCatalogue& texts);

} // namespace fourmend
