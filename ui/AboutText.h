// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace fourmend {

// The About box's text: seven lines joined by "\r\n".
std::string AboutText();

} // namespace fourmend
