#include "FileDates.h"

#include "FileGuards.h"

namespace fourmend {

namespace {

TDosDateTime ReadDate(TFileServices& services, const std::string& path) {
    const auto handle = services.Open(path, TOpenAccess::oaRead);
    if (!handle) {
        return NoDate;
    }
    TOpenFile file(services, *handle);
    const auto time = services.GetLastWriteTime(file.Get());
    if (!time) {
        return NoDate;
    }
    return PackDosDateTime(*time).value_or(NoDate);
}

} // namespace

void TFileDates::CaptureDates(TFileServices& services, const std::vector<std::string>& selection) {
    Dates.resize(selection.size());
    for (std::size_t index = 0; index < selection.size(); ++index) {
        Dates[index] = ReadDate(services, selection[index]);
    }
}

void TFileDates::RestoreDate(TFileServices& services, const std::string& path,
                             std::size_t index) const {
    if (index >= Dates.size()) {
        return;
    }
    const auto time = UnpackDosDateTime(Dates[index]);
    if (!time) {
        return;
    }
    const auto handle = services.Open(path, TOpenAccess::oaReadWrite);
    if (!handle) {
        return;
    }
    TOpenFile file(services, *handle);
    (void)services.SetLastWriteTime(file.Get(), *time);
}

} // namespace fourmend
