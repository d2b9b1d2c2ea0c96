// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <windows.h>

#include <string>

namespace fourmend {

// The box that ends a run: the report under the program's name with an "OK" button and no icon.
// Its "Show Details..." button shows `details`, one line per file, in a box that scrolls however
// many files the run had; without details there is no such button. Where `offerJoin`, a "Join..."
// button left of it closes the box too, and the answer says so. Ctrl+C copies the report, or in
// the details the lines chosen there (Ctrl+A chooses them all), one a line, as `wholeDetails`
// has them: the same lines with every name whole. Its buttons' captions are those of `texts`.
bool ShowReport(HWND owner, HINSTANCE instance, const TTextCatalogue& texts,
                const std::string& report, const std::string& details,
                const std::string& wholeDetails, bool offerJoin = false);

} // namespace fourmend
