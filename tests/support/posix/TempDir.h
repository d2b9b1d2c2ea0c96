// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviBytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fourmend::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    // The same under `parent`.
    explicit TTempDir(const std::string& parent);
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    ~TTempDir();

    const std::string& Path() const { return Root; }
    std::string File(const std::string& name) const { return Root + "/" + name; }

private:
    std::string Root;
};

// The names of the entries in `folder`, sorted.
std::vector<std::string> NamesIn(const std::string& folder);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The file's bytes, or its first `limit` bytes.
std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit = SIZE_MAX);

// The four bytes at the handler-code offset, as text.
std::string CodeAt(const std::string& path);

struct stat StatOf(const std::string& path);
mode_t ModeOf(const std::string& path);

// Seconds since the epoch of a local time, as the machine's time zone has it.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second);
void SetModificationTime(const std::string& path, time_t seconds, long nanoseconds = 0);

// Runs `work` with the current folder moved to `folder` step by step, one name at a time, so that
// a path longer than the system looks up at once can be reached; puts the current folder back.
void InFolder(const std::string& folder, const std::function<void()>& work);
// Makes `levels` folders named `name`, each inside the one before, below `under`; returns the
// path of the deepest, which may be longer than the system looks up at once.
std::string MakeDeepFolders(const std::string& under, const std::string& name, int levels);

// How many descriptors the process has open.
int OpenDescriptorCount();

} // namespace fourmend::testing
