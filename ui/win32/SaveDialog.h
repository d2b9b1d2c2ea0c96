// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"
#include "WindowSession.h"

#include <windows.h>

#include <optional>
#include <string>

namespace fourmend {

// Shows the save dialog for the joined file, modal to `owner`, opened in `folder` (UTF-8), for
// AVI files; a name typed without an ending gets ".avi", and the dialog asks before it gives a
// name that is taken. Returns the full path chosen, in UTF-8, and whether its file was there to
// be replaced then, or nothing when the dialog was cancelled or failed.
std::optional<TJoinTarget> ExecuteSaveDialog(HWND owner, const TTextCatalogue& texts,
                                             const std::string& folder);

} // namespace fourmend
