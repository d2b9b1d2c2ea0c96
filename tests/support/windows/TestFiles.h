// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviBytes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace fourmend::testing {

// A UTF-8 path as a std::filesystem path, which Windows is given in UTF-16.
std::filesystem::path NativePath(const std::string& path);

// A fresh folder under the Windows temporary folder, removed with everything in it, read-only
// files included. Its paths are UTF-8, as the file services take them.
class TTempFolder {
public:
    TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder();

    const std::string& Path() const { return Root; }
    std::string File(const std::string& name) const { return Root + "\\" + name; }

private:
    std::string Root;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

// The attribute word as Windows reports it, and setting it, without the file services.
DWORD AttributesOf(const std::string& path);
void SetAttributesOf(const std::string& path, DWORD attributes);

// The last-write time as raw FILETIME ticks, and setting it, without the file services.
std::uint64_t LastWriteTicks(const std::string& path);
void SetLastWriteTicks(const std::string& path, std::uint64_t ticks);

// Holds a file open with the access and sharing given, as another program would.
class THeldFile {
public:
    THeldFile(const std::string& path, DWORD access, DWORD share);
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;
    ~THeldFile();

private:
    HANDLE Handle;
};

} // namespace fourmend::testing
