// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MoCatalogue.h"

#include <cstdint>
#include <optional>

namespace fourmend {

namespace {

// Reads a compiled gettext catalogue held in memory and answers lookups in it. The constructor
// walks the tables of originals and translations once, filling a map from English singular to
// translation, while the entry with the empty original supplies the plural rule. Keys and values
// are views into the held bytes, which must therefore stay unchanged as long as the map is used.
// Lookups that find nothing fall back to the English passed in.
constexpr std::uint32_t Magic = 0x950412de;
constexpr std::uint32_t SwappedMagic = 0xde120495;

// The bytes' 32-bit words, in the byte order the catalogue's magic number shows.
class TWords {
public:
    TWords(std::string_view bytes, bool swapped) : Bytes(bytes), Swapped(swapped) {}

    std::optional<std::uint32_t> At(std::uint64_t offset) const {
        // The offset is compared first, so that the subtraction can't wrap around. Offsets have 64
        // bits because a table's start plus i * 8 may exceed 32.
        if (offset > Bytes.size() || Bytes.size() - offset < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // The most significant byte comes first: 1C 00 00 00 is read from its end and gives
            // 28, and so does 00 00 00 1C when swapped.
            const auto byte = static_cast<std::uint8_t>(Bytes[offset + (Swapped ? i : 3 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    // The string a table's entry at `entry` describes (length, then offset); none where it runs
    // past the bytes or lacks the NUL that ends it.
    std::optional<std::string_view> StringAt(std::uint64_t entry) const {
        const auto length = At(entry);
        const auto offset = At(entry + 4);
        // The "<=" keeps room for the NUL: of 100 bytes, a string at offset 90 may be at most 9
        // long, with its NUL at 99.
        if (!length || !offset || *offset > Bytes.size() ||
            Bytes.size() - *offset <= std::uint64_t{*length} || Bytes[*offset + *length] != '\0') {
            return std::nullopt;
        }
        return Bytes.substr(*offset, *length);
    }

private:
    std::string_view Bytes;
    bool Swapped;
};

std::uint32_t LittleEndianWord(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

} // namespace

TMoCatalogue::TMoCatalogue(std::string bytes) : Bytes(std::move(bytes)) {
    IsReadable = Read();
    if (!IsReadable) {
        // Reading may fail halfway, and the entries taken until then must not leave the catalogue
        // partly translated.
        Translations.clear();
        Forms = {};
    }
}

bool TMoCatalogue::Read() {
    // This also covers the four bytes LittleEndianWord reads without a check.
    if (Bytes.size() < 28) {
        return false;
    }
    const std::uint32_t magic = LittleEndianWord(Bytes);
    if (magic != Magic && magic != SwappedMagic) {
        return false;
    }
    const TWords words(Bytes, magic == SwappedMagic);
    const auto revision = words.At(4);
    const auto count = words.At(8);
    const auto originals = words.At(12);
    const auto translations = words.At(16);
    // Major revisions other than 0 and 1 are not the format read here.
    if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations) {
        return false;
    }
    // A count too large for the bytes ends at the first entry that lies outside them.
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto original = words.StringAt(*originals + i * 8);
        const auto translation = words.StringAt(*translations + i * 8);
        if (!original || !translation) {
            return false;
        }
        // A plural entry's original is the singular, NUL, the plural: it is found by the first.
        const std::string_view singular = original->substr(0, original->find('\0'));
        if (singular.empty()) {
            // A header without usable plural forms doesn't spoil the catalogue; Forms keeps its
            // default of two forms and "n != 1".
            if (auto forms = PluralFormsOfHeader(*translation)) {
                Forms = std::move(*forms);
            }
            continue;
        }
        // emplace keeps the first of two entries with the same singular.
        Translations.emplace(singular, *translation);
    }
    return true;
}

const std::string_view* TMoCatalogue::Find(const char* english) const {
    const auto found = Translations.find(english);
    return found == Translations.end() ? nullptr : &found->second;
}

std::string TMoCatalogue::Text(const char* english) const {
    const std::string_view* translation = Find(english);
    if (translation == nullptr) {
        return english;
    }
    // For a plural entry this is its first form.
    return std::string(translation->substr(0, translation->find('\0')));
}

std::string TMoCatalogue::Plural(const char* english, const char* englishPlural,
                                 std::uint64_t count) const {
    const std::string_view* translation = Find(english);
    const std::uint64_t form = Forms.Rule.FormOf(count);
    // The rule may give a number the header's count doesn't allow, so it is checked before use.
    if (translation == nullptr || form >= Forms.Count) {
        return count == 1 ? english : englishPlural;
    }
    // Each step drops one form and its NUL: from "a", "b", "c" with form 2, "c" is left. An entry
    // with too few forms falls back to English.
    std::string_view rest = *translation;
    for (std::uint64_t i = 0; i < form; ++i) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) {
            return count == 1 ? english : englishPlural;
        }
        rest.remove_prefix(end + 1);
    }
    return std::string(rest.substr(0, rest.find('\0')));
}

} // namespace fourmend
