// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

namespace fourmend {

// "MS Sans Serif", or the closest sans face this machine has. The face is named outright, because
// fontconfig may answer a fixed-pitch face for "sans-serif" when only some fonts are installed
// (Liberation Mono, on a system that has fonts-liberation alone).
QFont SansFace();

// Makes the sans face, at the platform's size, the font of every widget, dialog and box the
// program shows.
void UseSansFaceEverywhere();

} // namespace fourmend
