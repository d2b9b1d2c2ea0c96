// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace fourmend {

// What one run found and did, each file counted once. Every counter starts at zero and grows by
// one, except that a file counted as not opened under one name is taken off NotOpened again when
// a later name of it deals with it.
struct TBatchTally {
    std::int32_t CapturedBefore = 0;      // files found carrying "DIV3"
    std::int32_t NewCompressedBefore = 0; // files found carrying "div3"
    std::int32_t Processed = 0;           // files whose code was rewritten
    std::int32_t AlreadyRight = 0;        // files that already carried the target code
    std::int32_t NotOpened = 0;           // files that could not be opened
    std::int32_t NotValid = 0;            // files carrying neither code, or too short to carry one
    std::int32_t ReadOnlySkipped = 0;     // read-only files left alone

    friend bool operator==(const TBatchTally&, const TBatchTally&) = default;
};

// Files of a run whose date or read-only attribute could not be given back.
struct TRestoreFailures {
    std::int32_t Dates = 0;
    std::int32_t Attributes = 0;

    friend bool operator==(const TRestoreFailures&, const TRestoreFailures&) = default;
};

} // namespace fourmend
