// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JoinCheck.h"

namespace fourmend {

TJoinCheck CheckJoin(const std::vector<const TMediaFormat*>& formats) {
    TJoinCheck check;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i] == nullptr) {
            continue;
        }
        ++check.Compared;
        if (!check.First) {
            check.First = i;
            continue;
        }
        if (const unsigned differences = FormatDifferences(*formats[*check.First], *formats[i])) {
            check.Mismatches.push_back({i, differences});
            check.Differences |= differences;
        }
    }
    return check;
}

std::string JoinWarning(const TJoinCheck& check, const std::string& where) {
    const std::size_t count = check.Mismatches.size();
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + (count == 1 ? " file differs" : " files differ") +
           " from the first in " + DifferencesText(check.Differences) + " and may not join: see " +
           where;
}

} // namespace fourmend
