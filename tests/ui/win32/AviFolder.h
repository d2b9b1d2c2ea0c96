// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestFiles.h"

#include <cstdint>
#include <string>

namespace fourmend::testing {

// A temporary folder of small AVI-like files, each with a known code and an old last-write time.
class TAviFolder {
public:
    static constexpr std::uint64_t OldTicks = 129684260967654321;

    std::string Add(const std::string& name, const std::string& code, std::size_t size = 512) {
        const std::string path = Folder.File(name);
        WriteBytes(path, AviBytes(code, size));
        SetLastWriteTicks(path, OldTicks);
        return path;
    }

    static std::string CodeOf(const std::string& path) { return CodeIn(ReadBytes(path)); }

    const std::string& Path() const { return Folder.Path(); }

private:
    TTempFolder Folder;
};

} // namespace fourmend::testing
