// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NamedFileCode.h"

#include "FileGuards.h"
#include "OpenFileHeader.h"
#include "WalkedFile.h"

namespace fourmend {

TCodeReading ReadHandlerCode(TFileServices& services, const std::string& path,
                             const std::optional<TFileIdentity>& walkSaw) {
    using enum TCodeReadingKind;
    const auto queried = services.GetAttributes(path);
    if (!queried) {
        return {.Kind = crNotOpened, .Error = queried.Error()};
    }
    TFileAttributes attributes = *queried;
    // The file the open below must reach: for a name the walk found, the file it saw there.
    std::optional<TFileIdentity> expected;
    if (walkSaw) {
        if (!StillReachesFileWalkSaw(attributes, *walkSaw)) {
            return {.Kind = crChanged};
        }
        expected = attributes.Identity;
    }
    if (!attributes.RegularFile) {
        return {.Kind = crNotRegularFile, .Folder = attributes.Folder};
    }
    const auto handle = services.Open(path, TOpenAccess::oaRead);
    if (!handle) {
        return {.Kind = crNotOpened, .Error = handle.Error()};
    }
    TOpenFile file(services, *handle);
    const auto info = services.GetInfo(file.Get());
    if (!info) {
        return {.Kind = crFailed, .Error = info.Error()};
    }
    // The name may have been swapped since it was looked at; only a regular file is read.
    if (!info->Attributes.RegularFile || (expected && info->Attributes.Identity != expected)) {
        return {.Kind = crChanged};
    }
    const std::uint64_t size = info->Size;
    const auto header = ReadOpenFileHeader(services, file.Get(), size);
    if (!header) {
        return {.Kind = crFailed, .Size = size, .Error = header.Error()};
    }
    if (header->Verdict != THeaderVerdict::hvCode) {
        return {.Kind = crHeaderRead, .Header = header->Verdict, .Size = size};
    }
    return {.Kind = crHeaderRead,
            .Header = header->Verdict,
            .Code = header->Code,
            .CodeOffset = header->CodeOffset,
            .Size = size,
            .Format = header->Format};
}

} // namespace fourmend
