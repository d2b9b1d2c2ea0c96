// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

namespace fourmend {

// What a copy of part of a details line holds. `shown` is the line as the report box shows it,
// with a name shortened in its middle; `whole` is the same line with every name whole; `from`
// and `to` are where the part chosen in `shown` begins and ends. The part of `whole` returned is
// the same characters where the two lines agree (at their start and at their end), and takes in
// every character cut out where the choice begins or ends within the "..." that stands for them,
// so that a copy never holds the dots in place of a name. A line shown whole is copied as chosen.
std::u16string_view WholePartOf(std::u16string_view shown, std::u16string_view whole,
                                std::size_t from, std::size_t to);

} // namespace fourmend
