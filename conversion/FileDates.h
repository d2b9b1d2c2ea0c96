// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DateRounding.h"
#include "FileServices.h"

#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// The date noted for one file: its last-write moment and which file it belongs to, or why it
// could not be read (the run then gives the file the date it has when opened).
struct TStoredDate {
    std::optional<TFileDate> Noted;
    std::optional<TFileError> ReadError;

    friend bool operator==(const TStoredDate&, const TStoredDate&) = default;
};

// The entry of a file whose date could not be read: restoring it changes nothing.
inline const TStoredDate NoDate{};

// How a date given back took: kept exactly, kept in the coarser steps the file system keeps
// dates in (Rounding), or not kept (Error: the call failed, or the file shows another date).
struct TDateRestore {
    std::optional<TFileError> Error;
    std::optional<TDateStep> Rounding;

    friend bool operator==(const TDateRestore&, const TDateRestore&) = default;
};

// The last-write dates of the selected files, taken when the selection is confirmed, so that a
// rewritten file can get its date back exactly. Entry i belongs to the file that the name at
// position i reached when the dates were noted.
class TFileDates {
public:
    TFileDates() = default;

    // Makes the store exactly as long as the selection and fills it in the selection's order,
    // asking for up to `jobs` dates at once (file systems over a network answer many at a time).
    void CaptureDates(TFileServices& services, const std::vector<std::string>& selection,
                      std::size_t jobs = 1);

    // Gives the open file its date back after a rewrite: the date noted at `index` when the file
    // is the one it was noted for; otherwise the date it had when it was opened (`opened`). A name
    // swapped for another file after the dates were noted, or one that reached no file then, or
    // whose date could not be read, reaches a file whose date was never noted, and another file's
    // date would be as wrong as the rewrite's. The last-access time goes back as the file had it
    // when opened. The date is then read back through the same handle, as a network or FUSE file
    // system may answer with success and keep nothing, or keep the date rounded; says how it
    // took. An index the store does not hold changes nothing.
    TDateRestore RestoreDate(TFileServices& services, TFileHandle file, const TFileInfo& opened,
                             std::size_t index) const;

    const std::vector<TStoredDate>& Entries() const { return Dates; }

private:
    // The store has always started with two empty entries, before any selection is confirmed.
    // Nothing depends on them (a run needs a selection, and an entry without a date changes
    // nothing), but Entries() shows them and its tests hold them, so they are kept.
    std::vector<TStoredDate> Dates = std::vector<TStoredDate>(2, NoDate);
};

} // namespace fourmend
