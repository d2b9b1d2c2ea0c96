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

std::string JoinWarning(const TJoinCheck& check, const std::string& where,
                        const TTextCatalogue& texts) {
    const std::size_t count = check.Mismatches.size();
    if (count == 0) {
        return {};
    }
    // Translators: the number of files, what differs ("frame size or audio format"), then where
    // the user finds which files differ ("below." or the Show Details... button).
    return FormatText(
        texts.Plural("%s file differs from the first in %s and may not join: see %s",
                     "%s files differ from the first in %s and may not join: see %s", count),
        {std::to_string(count), DifferencesText(check.Differences, N_("or"), texts), where});
}

} // namespace fourmend
