// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HandlerCode.h"

#include <cstddef>

namespace fourmend {

// How many files a run works on at once unless told otherwise: enough to keep a network share's
// round trips overlapping, few enough that a local disk sees no more than it would from a copy.
constexpr std::size_t DefaultJobs = 16;
// The most files a run works on at once.
constexpr std::size_t MostJobs = 256;

struct TRunOptions {
    TConversionMode Mode = TConversionMode::cmCaptured;
    bool KeepFileDate = false;
    bool ProcessReadOnly = false;
    // Up to how many files are worked on at once; 1 works on one after another.
    std::size_t Jobs = 1;
};

} // namespace fourmend
