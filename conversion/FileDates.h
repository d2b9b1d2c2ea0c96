// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// The date noted for one file: its last-write moment, or why it could not be read.
struct TStoredDate {
    std::optional<TFileTime> Time;
    std::optional<TFileError> ReadError;

    friend bool operator==(const TStoredDate&, const TStoredDate&) = default;
};

// The entry of a file whose date could not be read: restoring it changes nothing.
inline const TStoredDate NoDate{};

// The last-write dates of the selected files, taken when the selection is confirmed, so that a
// rewritten file can get its date back exactly. Entry i belongs to the file at position i.
class TFileDates {
public:
    TFileDates() = default;

    // Makes the store exactly as long as the selection and fills it in the selection's order.
    void CaptureDates(TFileServices& services, const std::vector<std::string>& selection);

    // Writes the entry at `index` back as the last-write time of the open file. Says why the file
    // could not get its date back: the date was not read at selection, or it could not be set. An
    // index the store does not hold, or an entry that never held a date, changes nothing.
    TFileStatus RestoreDate(TFileServices& services, TFileHandle file, std::size_t index) const;

    const std::vector<TStoredDate>& Entries() const { return Dates; }

private:
    // The store has always started with two empty entries, before any selection is confirmed.
    // Nothing depends on them (a run needs a selection, and an entry without a date changes
    // nothing), but Entries() shows them and its tests hold them, so they are kept.
    std::vector<TStoredDate> Dates = std::vector<TStoredDate>(2, NoDate);
};

} // namespace fourmend
