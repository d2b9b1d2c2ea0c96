// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

namespace fourmend {

// Tells work that goes one piece after another when to go side by side: from the first few
// pieces in a row that each took long. A local disk with its cache answers a file or a folder in
// some tens of microseconds, where handing the work to other threads would cost more than it
// saves; a network share takes a millisecond or more for each call.
class TSlowInARow {
public:
    // How long a piece may take before it counts as slow, and how many slow pieces in a row it
    // takes to go side by side.
    static constexpr std::chrono::microseconds Slow{500};
    static constexpr int InARow = 3;

    // Notes how long one more piece took; says whether to stay one piece after another.
    bool StayOneAfterAnother(std::chrono::steady_clock::duration took) {
        Count = took > Slow ? Count + 1 : 0;
        return Count < InARow;
    }

private:
    int Count = 0;
};

} // namespace fourmend
