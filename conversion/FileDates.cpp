// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDates.h"

namespace fourmend {

void TFileDates::CaptureDates(TFileServices& services, const std::vector<std::string>& selection) {
    Dates.assign(selection.size(), NoDate);
    for (std::size_t index = 0; index < selection.size(); ++index) {
        const auto time = services.GetLastWriteTime(selection[index]);
        if (time) {
            Dates[index].Time = *time;
        } else {
            Dates[index].ReadError = time.Error();
        }
    }
}

TFileStatus TFileDates::RestoreDate(TFileServices& services, TFileHandle file,
                                    std::size_t index) const {
    if (index >= Dates.size()) {
        return std::nullopt;
    }
    const TStoredDate& date = Dates[index];
    if (!date.Time) {
        return date.ReadError;
    }
    return services.SetLastWriteTime(file, *date.Time);
}

} // namespace fourmend
