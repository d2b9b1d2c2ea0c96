// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace fourmend {

// Gives the running QApplication the program's name, version, desktop entry, icon and font.
void SetUpApplication();

} // namespace fourmend
