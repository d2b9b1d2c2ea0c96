// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShownNames.h"

#include "FileNames.h"
#include "WrappedText.h"

#include <algorithm>
#include <filesystem>

namespace fourmend {

namespace {

constexpr std::string_view Elision = "...";

// Where the character after `at` bytes of `text` begins: `at` itself, or in UTF-8 past the
// continuation bytes there.
std::size_t CharacterStart(std::string_view text, std::size_t at, const TTextCharset& charset) {
    while (charset.Utf8 && at < text.size() &&
           (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

// How many bytes the first `characters` characters of `text` take.
std::size_t BytesOfCharacters(std::string_view text, std::size_t characters,
                              const TTextCharset& charset) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < characters && at < text.size(); ++i) {
        at = CharacterStart(text, at + 1, charset);
    }
    return at;
}

// Whether two bytes of folder names are alike: on Windows either slash separates folders.
bool SameByte(char a, char b) {
    constexpr bool backslashes = std::filesystem::path::preferred_separator == '\\';
    const auto separator = [](char c) { return c == '/' || (backslashes && c == '\\'); };
    return a == b || (separator(a) && separator(b));
}

} // namespace

std::size_t SharedFolderLength(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return 0;
    }
    std::string_view shared = FolderOf(paths.front());
    for (const std::string& path : paths) {
        const std::string_view folder = FolderOf(path);
        const auto differ =
            std::mismatch(shared.begin(), shared.end(), folder.begin(), folder.end(), SameByte);
        shared = shared.substr(0, static_cast<std::size_t>(differ.first - shared.begin()));
    }
    // Only up to a separator: "/rec/a/" and "/rec/b/" share "/rec/", and "/rec/ab/" and
    // "/rec/ac/" too.
    return FolderOf(shared).size();
}

std::string ShortenedName(std::string_view name, const TTextCharset& charset, std::size_t longest) {
    const std::size_t characters = ShownCharacters(name, charset);
    if (characters <= longest || longest <= Elision.size()) {
        return std::string(name);
    }
    const std::size_t kept = longest - Elision.size();
    const std::size_t head = kept / 3;
    const std::size_t tail = kept - head;
    const std::size_t headBytes = BytesOfCharacters(name, head, charset);
    const std::size_t tailStart = BytesOfCharacters(name, characters - tail, charset);
    return std::string(name.substr(0, headBytes)) + std::string(Elision) +
           std::string(name.substr(tailStart));
}

} // namespace fourmend
