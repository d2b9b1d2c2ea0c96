// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WholeDetailsCopy.h"

#include <algorithm>

namespace fourmend {

std::u16string_view WholePartOf(std::u16string_view shown, std::u16string_view whole,
                                std::size_t from, std::size_t to) {
    to = std::min(to, shown.size());
    if (from >= to) {
        return whole.substr(0, 0);
    }
    // What the two lines share at their start, and after that at their end: all but what a
    // shortening cut out of `whole` and what it put in `shown` in its place.
    const std::size_t shorter = std::min(shown.size(), whole.size());
    const std::size_t head = static_cast<std::size_t>(
        std::mismatch(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(shorter),
                      whole.begin())
            .first -
        shown.begin());
    const std::size_t tail = static_cast<std::size_t>(
        std::mismatch(shown.rbegin(), shown.rbegin() + static_cast<std::ptrdiff_t>(shorter - head),
                      whole.rbegin())
            .first -
        shown.rbegin());
    const std::size_t tailInShown = shown.size() - tail;
    const std::size_t tailInWhole = whole.size() - tail;
    // A place in `shown` as the same place in `whole`; one within what differs goes to the start
    // of the difference for the start of the part, and to its end for the end of the part.
    const auto wholePlace = [&](std::size_t place, bool start) {
        if (place <= head) {
            return place;
        }
        if (place >= tailInShown) {
            return place - tailInShown + tailInWhole;
        }
        return start ? head : tailInWhole;
    };
    const std::size_t begin = wholePlace(from, true);
    const std::size_t end = std::max(begin, wholePlace(to, false));
    return whole.substr(begin, end - begin);
}

} // namespace fourmend
