// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <string>

namespace fourmend {

// What the option parser says about a wrong command line (in English, "--null requires
// --files-from"), in the language of `texts`: each of the parser's sentences that this command
// can meet is a text of its own, its names and arguments put back in; anything else as it is.
std::string ParseErrorText(const std::string& message, const TTextCatalogue& texts);

} // namespace fourmend
