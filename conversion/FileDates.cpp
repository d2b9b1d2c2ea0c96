// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDates.h"

namespace fourmend {

void TFileDates::CaptureDates(TFileServices& services, const std::vector<std::string>& selection) {
    Dates.assign(selection.size(), NoDate);
    for (std::size_t index = 0; index < selection.size(); ++index) {
        const auto date = services.GetLastWriteTime(selection[index]);
        if (date) {
            Dates[index].Noted = *date;
        } else {
            Dates[index].ReadError = date.Error();
        }
    }
}

TFileStatus TFileDates::RestoreDate(TFileServices& services, TFileHandle file,
                                    const TFileInfo& opened, std::size_t index) const {
    if (index >= Dates.size()) {
        return std::nullopt;
    }
    const std::optional<TFileDate>& noted = Dates[index].Noted;
    const bool notedForThisFile = noted && opened.Attributes.Identity == noted->Identity;
    return services.SetLastWriteTime(file, notedForThisFile ? noted->LastWrite : opened.LastWrite);
}

} // namespace fourmend
