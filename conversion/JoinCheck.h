// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MediaFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// A file whose format differs from the first one's, and in what (TFormatDifference bits).
struct TJoinMismatch {
    std::size_t Index = 0;
    unsigned Differences = 0;
};

// Whether files will join: each format compared with the first one read.
struct TJoinCheck {
    // The place of the first file with a format, which the others are compared with.
    std::optional<std::size_t> First;
    // How many files had a format, the first included.
    std::size_t Compared = 0;
    std::vector<TJoinMismatch> Mismatches;
    // Every difference found, all files together.
    unsigned Differences = 0;
};

// Compares the formats of files in their order; a file without one (no AVI file, a damaged
// header, not opened, a repeat) is left out of the comparison.
TJoinCheck CheckJoin(const std::vector<const TMediaFormat*>& formats);

// The paragraph that says some files may not join, ending in "see " and `where`; empty when
// all files agree.
std::string JoinWarning(const TJoinCheck& check, const std::string& where,
                        const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
