/*
 * Converts between a local time and one 32-bit value, year and month in the top bits and
 * half-seconds in the lowest. Both directions share one range check: packing applies it before
 * shifting, so no field can spill into its neighbour, and unpacking applies it to the decoded
 * fields.
 */
#include "DosDateTime.h"

namespace fourmend {

namespace {

constexpr int FirstYear = 1980;
// Seven bits hold the year offset, 0 to 127.
constexpr int LastYear = FirstYear + 127;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must already be 1 to 12, as it indexes the table; IsValid tests it first.
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool IsValid(const TLocalDateTime& time) {
    return time.Year >= FirstYear && time.Year <= LastYear && time.Month >= 1 && time.Month <= 12 &&
           time.Day >= 1 && time.Day <= DaysInMonth(time.Year, time.Month) && time.Hour >= 0 &&
           time.Hour <= 23 && time.Minute >= 0 && time.Minute <= 59 && time.Second >= 0 &&
           time.Second <= 59;
}

} // namespace

std::optional<TDosDateTime> PackDosDateTime(const TLocalDateTime& time) {
    if (!IsValid(time)) {
        return std::nullopt;
    }
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
    const auto date =
        static_cast<std::uint32_t>(((time.Year - FirstYear) << 9) | (time.Month << 5) | time.Day);
    const auto clock =
        static_cast<std::uint32_t>((time.Hour << 11) | (time.Minute << 5) | (time.Second / 2));
    return static_cast<TDosDateTime>((date << 16) | clock);
}

std::optional<TLocalDateTime> UnpackDosDateTime(TDosDateTime packed) {
    // Unsigned, because years from 2044 set the top bit and a signed shift would smear it into the
    // year.
    const auto bits = static_cast<std::uint32_t>(packed);
    const std::uint32_t date = bits >> 16;
    const std::uint32_t clock = bits & 0xFFFF;
    const TLocalDateTime time{
        .Year = static_cast<int>(date >> 9) + FirstYear,
        .Month = static_cast<int>((date >> 5) & 0x0F),
        .Day = static_cast<int>(date & 0x1F),
        .Hour = static_cast<int>(clock >> 11),
        .Minute = static_cast<int>((clock >> 5) & 0x3F),
        .Second = static_cast<int>(clock & 0x1F) * 2,
    };
    // Bit fields can hold more than a time allows, such as month 0 or 15, or 31 * 2 = 62 seconds.
    if (!IsValid(time)) {
        return std::nullopt;
    }
    return time;
}

} // namespace fourmend
