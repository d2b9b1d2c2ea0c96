// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// Shows the open-file dialog for DivX files, modal to `owner`. Returns the full paths of the files
// chosen, in the order the dialog gives them, or nothing when the dialog was cancelled or failed.
std::optional<std::vector<std::string>> ExecuteOpenDialog(HWND owner, const TTextCatalogue& texts);

// The chosen files from the dialog's result: one full path, or a folder followed by names, each
// ended by a null character and the whole ended by another.
std::vector<std::string> ChosenFiles(const wchar_t* result);

} // namespace fourmend
