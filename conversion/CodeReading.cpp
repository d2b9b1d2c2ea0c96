// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CodeReading.h"

#include "FileGuards.h"
#include "HeaderReading.h"
#include "WalkedFile.h"

namespace fourmend {

// Goes from the name to the open file to its header, and returns at the first step that gives no
// code, with a kind that says which step it was. Failures before there is a handle give
// crNotOpened, later ones crFailed. What was learned from the name is checked again on the handle,
// since the name may reach another file in between. From the size query on, results carry the
// size.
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
    // Asked before the open, because opening a pipe can itself block until a writer comes.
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
    // The size comes from the handle, so it belongs to the very file whose header is read next.
    const std::uint64_t size = info->Size;
    if (size < MinimumFileSize) {
        return {.Kind = crTooShort, .Size = size};
    }
    const auto place = ReadCodePlace(services, file.Get(), size);
    if (!place) {
        return {.Kind = crFailed, .Size = size, .Error = place.Error()};
    }
    switch (place->Kind) {
    case TAviHeaderKind::ahCode:
        break;
    case TAviHeaderKind::ahNotAvi:
        return {.Kind = crNotAvi, .Size = size};
    case TAviHeaderKind::ahNoVideoStream:
        return {.Kind = crNoVideoStream, .Size = size};
    // A header still wanting more bytes at this point counts as cut short.
    case TAviHeaderKind::ahDamaged:
    case TAviHeaderKind::ahNeedMore:
        return {.Kind = crDamagedHeader, .Size = size};
    }
    return {.Kind = crCode,
            .Code = place->Code,
            .CodeOffset = place->Offset,
            .Size = size,
            .Format = place->Format};
}

} // namespace fourmend
