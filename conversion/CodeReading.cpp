// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CodeReading.h"

#include "FileGuards.h"

namespace fourmend {

TCodeReading ReadHandlerCode(TFileServices& services, const std::string& path) {
    using enum TCodeReadingKind;
    const auto attributes = services.GetAttributes(path);
    if (!attributes) {
        return {.Kind = crNotOpened, .Error = attributes.Error()};
    }
    if (!attributes->RegularFile) {
        return {.Kind = crNotRegularFile};
    }
    const auto handle = services.Open(path, TOpenAccess::oaRead);
    if (!handle) {
        return {.Kind = crNotOpened, .Error = handle.Error()};
    }
    TOpenFile file(services, *handle);
    const auto size = services.GetSize(file.Get());
    if (!size) {
        return {.Kind = crFailed, .Error = size.Error()};
    }
    if (*size < MinimumFileSize) {
        return {.Kind = crTooShort, .Size = *size};
    }
    THandlerCode code{};
    if (auto error = services.ReadAt(file.Get(), HandlerCodeOffset, code)) {
        return {.Kind = crFailed, .Size = *size, .Error = std::move(error)};
    }
    return {.Kind = crCode, .Code = code, .Size = *size};
}

} // namespace fourmend
