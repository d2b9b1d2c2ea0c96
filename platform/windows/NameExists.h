// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace fourmend {

// Whether a file or folder has this name, as Windows resolves it now (a name beginning with "/"
// is in the root of the current drive).
bool NameExists(const std::wstring& name);

} // namespace fourmend
