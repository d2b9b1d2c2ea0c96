// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PluralRule.h"
#include "TextCatalogue.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace fourmend {

// The texts of a compiled gettext catalogue (a .mo file, as msgfmt writes it), read from its
// bytes: for the Windows programs, which carry their catalogues inside and have no gettext.
// A text the catalogue lacks, and every text of a catalogue that is not well formed, stays
// English; plural forms follow the catalogue's Plural-Forms header.
class TMoCatalogue final : public TTextCatalogue {
public:
    explicit TMoCatalogue(std::string bytes);
    // The texts point into the bytes it holds.
    TMoCatalogue(const TMoCatalogue&) = delete;
    TMoCatalogue& operator=(const TMoCatalogue&) = delete;

    // Whether the bytes were a catalogue (an empty one included).
    bool Readable() const { return IsReadable; }

    std::string Text(const char* english) const override;
    std::string Plural(const char* english, const char* englishPlural,
                       std::uint64_t count) const override;

private:
    bool Read();
    const std::string_view* Find(const char* english) const;

    std::string Bytes;
    bool IsReadable = false;
    // Each text by its English singular: the translation, plural forms separated by NUL.
    std::unordered_map<std::string_view, std::string_view> Translations;
    TPluralForms Forms;
};

} // namespace fourmend
