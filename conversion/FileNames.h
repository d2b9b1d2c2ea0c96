// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string_view>

namespace fourmend {

// Where the file's name begins in `path`: after the last folder separator of the platform, which
// on Windows is either slash; 0 for a bare name.
inline std::size_t FileNameStart(std::string_view path) {
    constexpr bool backslashes = std::filesystem::path::preferred_separator == '\\';
    const std::size_t separator = path.find_last_of(backslashes ? "\\/" : "/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The file's name: what follows the last folder separator.
inline std::string_view FileNameOf(std::string_view path) {
    return path.substr(FileNameStart(path));
}

// The folder part of `path`, its last separator included; empty for a bare name.
inline std::string_view FolderOf(std::string_view path) {
    return path.substr(0, FileNameStart(path));
}

} // namespace fourmend
