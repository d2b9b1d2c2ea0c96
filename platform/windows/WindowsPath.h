// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <string>

namespace fourmend {

// A UTF-8 path as the wide Windows calls take it. A path too long for the ordinary form is made
// absolute and given in the \\?\ form, which has no MAX_PATH limit. Fails for text that is not
// UTF-8 and for a path with a null character in it, which would name another file; a path with
// * or ? in it (past a \\?\ or \\.\ start) is not found, as no file can have such a name.
TFileResult<std::wstring> WindowsPath(const std::string& path);

} // namespace fourmend
