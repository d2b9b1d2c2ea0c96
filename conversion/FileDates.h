#pragma once

#include "DosDateTime.h"
#include "FileServices.h"

#include <string>
#include <vector>

namespace fourmend {

// The entry of a file whose date could not be read. Its month, 15, makes it no valid date, so
// restoring it changes nothing.
inline constexpr TDosDateTime NoDate = -1;

// The last-write dates of the selected files, taken when the selection is confirmed, so that a
// rewritten file can get its date back. Entry i belongs to the file at position i.
class TFileDates {
public:
    TFileDates() = default;

    // Makes the store exactly as long as the selection and fills it in the selection's order.
    void CaptureDates(TFileServices& services, const std::vector<std::string>& selection);

    // Writes the entry at `index` back as the last-write time of `path`. A date that cannot be
    // written, or an index the store does not hold, changes nothing.
    void RestoreDate(TFileServices& services, const std::string& path, std::size_t index) const;

    const std::vector<TDosDateTime>& Entries() const { return Dates; }

private:
    std::vector<TDosDateTime> Dates = std::vector<TDosDateTime>(2, 0);
};

} // namespace fourmend
