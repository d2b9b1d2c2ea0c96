// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

class QWidget;

namespace fourmend::testing {

// Drags local files over the window of `form` and drops them, where the platform delivers them,
// and says whether the window took the drag. The URLs carry the names' bytes percent-encoded, as
// file managers send them.
bool DropFiles(QWidget& form, const std::vector<std::string>& paths);

} // namespace fourmend::testing
