// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <optional>

namespace fourmend {

// The steps a file system may keep a last-write time in, finest first: NTFS keeps tenths of a
// microsecond, a FUSE file system that sets times by utimes microseconds, exFAT hundredths of a
// second, sshfs and many older file systems whole seconds, FAT (also behind an SMB share) steps
// of 2 seconds.
enum class TDateStep {
    dsTenthMicrosecond,
    dsMicrosecond,
    dsMillisecond,
    dsHundredthSecond,
    dsSecond,
    dsTwoSeconds,
};

// The step in which a file system kept `asked` when it shows `kept` instead: the finest step
// that `kept` is a whole number of and lies less than one step from `asked`. None when the two
// are equal, or when `kept` is no such rounding of `asked` but simply another date.
std::optional<TDateStep> RoundingStep(const TFileTime& asked, const TFileTime& kept);

} // namespace fourmend
