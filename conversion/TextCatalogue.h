// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend {

// Where the texts a user reads come from in the user's language. Each text is asked for by its
// English wording, which is also what a catalogue without it answers. The calls are the keywords
// the translation template is extracted by (Text, Plural:1,2, N_ and NP_:1,2), so a text is marked
// for translation by being passed to them as a string literal (NP_:1,2 for plurals kept aside).
class TTextCatalogue {
public:
    virtual ~TTextCatalogue() = default;

    // The text in the user's language.
    virtual std::string Text(const char* english) const = 0;

    // The text for `count` things in the user's language: `english` for one, `englishPlural`
    // for any other number in English; a translation has its language's own forms.
    virtual std::string Plural(const char* english, const char* englishPlural,
                               std::uint64_t count) const = 0;

    // The character set the texts come in, which the text composed around them (names, the
    // help's line breaks) keeps to: UTF-8 unless the catalogue says otherwise.
    virtual const TTextCharset& Charset() const { return Utf8Charset; }
};

// English, the texts as they are written: what everyone gets without a catalogue.
class TEnglishTexts final : public TTextCatalogue {
public:
    std::string Text(const char* english) const override { return english; }
    std::string Plural(const char* english, const char* englishPlural,
                       std::uint64_t count) const override {
        return count == 1 ? english : englishPlural;
    }
};

// Marks a literal kept for translation later (as a constant, say): the text unchanged.
constexpr const char* N_(const char* english) {
    return english;
}

// The same for a text with a number: its English singular and plural, kept for Plural. Where
// English says it the same way for every number, both are the same text, and a translation still
// has its language's forms.
struct TPluralText {
    const char* English;
    const char* EnglishPlural;
};
constexpr TPluralText NP_(const char* english, const char* englishPlural) {
    return {english, englishPlural};
}

// What stands between the items of a list whose items have commas of their own ("a.avi in frame
// size; b.avi in frame rate"), in the language of `texts`: French puts a no-break space before
// the semicolon.
std::string ListSeparator(const TTextCatalogue& texts);

// A name and what is said of it, joined as one line of the details or of the command line says
// them ("b.avi: div3 -> DIV3"), in the language of `texts`: French puts a no-break space before
// the colon.
std::string NamedText(std::string_view name, std::string_view text, const TTextCatalogue& texts);

// The items as a list in the language of `texts`: "a", "a or b", "a, b or c", with `conjunction`
// ("or", "and", marked with N_) before the last.
std::string ListedItems(const std::vector<std::string>& items, const char* conjunction,
                        const TTextCatalogue& texts);

// The text for `count` things in the language of `texts`, with the count put in its place.
std::string CountedText(const TTextCatalogue& texts, const TPluralText& text, std::uint64_t count);

// `pattern` with its placeholders filled in: "%s" is the next of `values`, "%1$s" the first
// (so that a translation may put them in another order), "%%" a percent sign. A placeholder
// with no value stays as it is written.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace fourmend
