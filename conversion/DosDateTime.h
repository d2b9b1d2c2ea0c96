#pragma once

#include "FileServices.h"

#include <cstdint>
#include <optional>

namespace fourmend {

// A local time packed as an MS-DOS date and time: the high 16 bits hold the date (year less 1980,
// month, day), the low 16 bits the time (hour, minute, seconds divided by two). The packing keeps
// two-second steps and covers the years 1980 to 2107.
using TDosDateTime = std::int32_t;

// nullopt when the time cannot be packed (a year before 1980 or after 2107, or fields out of
// range).
std::optional<TDosDateTime> PackDosDateTime(const TLocalDateTime& time);

// nullopt when the value holds no valid date and time.
std::optional<TLocalDateTime> UnpackDosDateTime(TDosDateTime packed);

} // namespace fourmend
