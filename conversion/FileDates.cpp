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
    const TStoredDate& date = Dates[index];
    if (!date.Noted) {
        return date.ReadError;
    }
    const bool noted = opened.Attributes.Identity == date.Noted->Identity;
    return services.SetLastWriteTime(file, noted ? date.Noted->LastWrite : opened.LastWrite);
}

} // namespace fourmend
