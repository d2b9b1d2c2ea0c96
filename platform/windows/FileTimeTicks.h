// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <cstdint>
#include <optional>

namespace fourmend {

// A Windows FILETIME (100-nanosecond ticks since 1601-01-01 00:00 UTC) as a TFileTime; exact,
// as every tick is a whole number of nanoseconds.
TFileTime FileTimeFromTicks(std::uint64_t ticks);

// A TFileTime as FILETIME ticks, or nothing when it lies outside what a FILETIME can hold. Both
// directions are exact for every time that came from FileTimeFromTicks.
std::optional<std::uint64_t> TicksFromFileTime(const TFileTime& time);

} // namespace fourmend
