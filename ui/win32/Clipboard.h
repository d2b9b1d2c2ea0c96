// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <string>

namespace fourmend {

// Puts `text` on the clipboard as Unicode text, in place of whatever it held, on behalf of
// `owner`; says whether it could. Another program may hold the clipboard open for a moment, so
// opening it is tried a few times.
bool PutTextOnClipboard(HWND owner, const std::wstring& text);

} // namespace fourmend
