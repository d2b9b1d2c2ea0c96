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

TDateRestore TFileDates::RestoreDate(TFileServices& services, TFileHandle file,
                                     const TFileInfo& opened, std::size_t index) const {
    if (index >= Dates.size()) {
        return {};
    }
    const std::optional<TFileDate>& noted = Dates[index].Noted;
    const bool notedForThisFile = noted && opened.Attributes.Identity == noted->Identity;
    const TFileTime asked = notedForThisFile ? noted->LastWrite : opened.LastWrite;
    if (auto error =
            services.SetFileTimes(file, {.LastAccess = opened.LastAccess, .LastWrite = asked})) {
        return {.Error = std::move(error)};
    }
    const auto now = services.GetInfo(file);
    if (!now) {
        return {.Error = now.Error()};
    }
    if (now->LastWrite == asked) {
        return {};
    }
    if (const auto step = RoundingStep(asked, now->LastWrite)) {
        return {.Rounding = step};
    }
    return {.Error = DateNotKeptError()};
}

} // namespace fourmend
