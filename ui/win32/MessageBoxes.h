// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <string>

namespace fourmend {

// A modal box captioned with the program's name: the text, one "OK" button and no icon.
void ShowMessage(HWND owner, const std::string& text);

// The box for an error that ended a command: a stop icon and the message as given.
void ShowErrorBox(HWND owner, const std::string& message);

} // namespace fourmend
