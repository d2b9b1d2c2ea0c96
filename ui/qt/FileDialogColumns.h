// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QFileDialog;

namespace fourmend {

// Makes Qt's own file dialog, at its first showing, widen its detail columns, and itself with
// them, so that the name, size, type and date of an ordinary recording ("recording 2026-12-15
// part 3.avi", some GiB, modified this year) show in full. Columns and dialog only ever grow,
// and the dialog no wider than the screen.
void FitColumnsToRecordings(QFileDialog& dialog);

} // namespace fourmend
