// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace fourmend {

// What a file's header says of its handler code: that it has one, or why it has none. A run's
// outcome and the listing's reading both carry it.
enum class THeaderVerdict {
    hvCode,          // the header gives the first video stream's handler code
    hvTooShort,      // the file is too small to hold a code
    hvNotAvi,        // not a RIFF file of the AVI form
    hvDamaged,       // cut short, sizes running past the file or each other, or too long to read
    hvNoVideoStream, // a whole AVI header without a video stream
};

} // namespace fourmend
