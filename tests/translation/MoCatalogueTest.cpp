// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MoCatalogue.h"
#include "BuiltCatalogues.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fourmend {
namespace {

// These tests build gettext catalogues byte by byte in memory and check what TMoCatalogue answers
// from them. Entries pass through MoBytes, which sorts them and lays out header, tables and
// strings with PutWord, while Forms joins the forms of a plural entry. The Polish entries serve
// both as a good catalogue in either byte order and as the base from which damaged copies are
// made. Where a translation can't be had, the English text is the expected answer. When
// FOURMEND_LOCALE_FOLDER is defined, the German and French catalogues of the build are read as
// well.
struct TEntry {
    std::string Original; // singular, or singular NUL plural
    std::string Translation;
};

// Overwrites four bytes in place and never grows the string, so at + 4 must not pass its end.
// 0x950412de becomes DE 12 04 95 in little-endian order and 95 04 12 DE in big-endian.
void PutWord(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

// A catalogue as msgfmt lays it out: the header, the table of originals and that of
// translations (length and offset each, sorted by original), no hash table, then the strings.
std::string MoBytes(std::vector<TEntry> entries, bool bigEndian = false) {
    // The format wants originals in ascending order, so that a reader may search by halves. The
    // header's empty original therefore comes first. Sorting works on the by-value copy and leaves
    // the caller's list alone.
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Original < b.Original; });
    const std::size_t count = entries.size();
    const std::size_t originals = 28;
    const std::size_t translations = originals + 8 * count;
    // Header and tables are reserved as zeros before any string is appended. The words never
    // written, the revision at 4 and the hash table's at 20 and 24, thus stay 0. Three entries put
    // the translations table at 52 and the first string at 76.
    std::string bytes(translations + 8 * count, '\0');
    PutWord(bytes, 0, 0x950412de, bigEndian);
    PutWord(bytes, 8, static_cast<std::uint32_t>(count), bigEndian);
    PutWord(bytes, 12, static_cast<std::uint32_t>(originals), bigEndian);
    PutWord(bytes, 16, static_cast<std::uint32_t>(translations), bigEndian);
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto& [table, text] : {std::pair{originals, &entries[i].Original},
                                          std::pair{translations, &entries[i].Translation}}) {
            PutWord(bytes, table + 8 * i, static_cast<std::uint32_t>(text->size()), bigEndian);
            // The offset is the size before the append, so this must run ahead of the two lines
            // below. The length leaves out the closing NUL, but counts the NULs between plural
            // forms.
            PutWord(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
            bytes += *text;
            bytes += '\0';
        }
    }
    return bytes;
}

// Texts joined by NUL, as a plural entry keeps its forms.
std::string Forms(std::initializer_list<std::string> texts) {
    std::string joined;
    for (const auto& text : texts) {
        // The NUL is built as a string of one character, because a "\0" literal would convert to
        // an empty string and the forms would run together.
        joined += (joined.empty() ? "" : std::string(1, '\0')) + text;
    }
    return joined;
}

const std::string PolishHeader =
    "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3; plural=(n==1 ? 0 : "
    "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n";

// Defined after PolishHeader, which it copies during static initialisation. The last form ends in
// "!" only so that the forms for 3 and 5 can be told apart.
const std::vector<TEntry> PolishEntries = {
    {"", PolishHeader},
    {"damaged AVI header", "uszkodzony nagłówek AVI"},
    {Forms({"%s files could not be opened.", "%s files could not be opened."}),
     Forms({"Nie można otworzyć %s pliku.", "Nie można otworzyć %s plików.",
            "Nie można otworzyć %s plików!"})},
};

TEST(MoCatalogue, FindsTextsAndTheirPluralFormsInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        const TMoCatalogue catalogue(MoBytes(PolishEntries, bigEndian));
        ASSERT_TRUE(catalogue.Readable());
        EXPECT_EQ(catalogue.Text("damaged AVI header"), "uszkodzony nagłówek AVI");
        const char* opened = "%s files could not be opened.";
        EXPECT_EQ(catalogue.Plural(opened, opened, 1), "Nie można otworzyć %s pliku.");
        EXPECT_EQ(catalogue.Plural(opened, opened, 3), "Nie można otworzyć %s plików.");
        EXPECT_EQ(catalogue.Plural(opened, opened, 5), "Nie można otworzyć %s plików!");
        // A plural entry answers for its singular as a text too, with its first form.
        EXPECT_EQ(catalogue.Text(opened), "Nie można otworzyć %s pliku.");
        // Texts it lacks stay English, with English plurals.
        EXPECT_EQ(catalogue.Text("not an AVI file"), "not an AVI file");
        EXPECT_EQ(catalogue.Plural("%s file", "%s files", 1), "%s file");
        EXPECT_EQ(catalogue.Plural("%s file", "%s files", 2), "%s files");
    }
}

TEST(MoCatalogue, AFormBeyondTheTranslationsOrAWrongHeaderFallsBackToEnglish) {
    // Three forms promised, two given: the third is English.
    const std::vector<TEntry> twoForms = {
        {"", PolishHeader}, {Forms({"%s file", "%s files"}), Forms({"%s plik", "%s pliki"})}};
    const TMoCatalogue shortForms(MoBytes(twoForms));
    // 2 selects form 1, the last one present. 5 selects form 2, which is missing, and since 5 is
    // not 1 the English plural is given.
    EXPECT_EQ(shortForms.Plural("%s file", "%s files", 2), "%s pliki");
    EXPECT_EQ(shortForms.Plural("%s file", "%s files", 5), "%s files");

    // A header without Plural-Forms, or an unreadable one, counts as English's n != 1.
    const TMoCatalogue noRule(
        MoBytes({{"", "Language: xx\n"}, {Forms({"a", "b"}), Forms({"A", "B"})}}));
    EXPECT_EQ(noRule.Plural("a", "b", 1), "A");
    EXPECT_EQ(noRule.Plural("a", "b", 0), "B");
}

TEST(MoCatalogue, BytesThatAreNoCatalogueGiveEnglish) {
    const std::string good = MoBytes(PolishEntries);
    std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"too short", good.substr(0, 20)},
        {"another magic number", "\x12\x34\x56\x78" + good.substr(4)},
        {"cut inside the strings", good.substr(0, good.size() - 10)},
    };
    std::string revision = good;
    // The major revision is the upper half of the word, so this is 2.0.
    PutWord(revision, 4, 0x00020000, false);
    damaged.emplace_back("a later major revision", revision);
    std::string count = good;
    PutWord(count, 8, 0xFFFFFFFF, false);
    damaged.emplace_back("more entries than bytes", count);
    std::string offset = good;
    // This is the offset of the first original, the header's empty one: a string of length 0 must
    // still begin inside the file.
    PutWord(offset, 28 + 4, 0xFFFFFFF0, false);
    damaged.emplace_back("a string past the end", offset);
    std::string length = good;
    // The first string lies at 76, and 76 + 0xFFFFFFFF wraps to 75 in 32 bits, which would look
    // like a place inside the file.
    PutWord(length, 28, 0xFFFFFFFF, false);
    damaged.emplace_back("a length past the end", length);
    std::string unterminated = good;
    // The last byte is the NUL that closes the translation of "damaged AVI header", the original
    // that sorts last.
    unterminated.back() = 'x';
    damaged.emplace_back("a string without its NUL", unterminated);
    for (const auto& [what, bytes] : damaged) {
        const TMoCatalogue catalogue(bytes);
        EXPECT_FALSE(catalogue.Readable()) << what;
        // The undamaged catalogue does translate this text, so English here shows that nothing of
        // the damaged one is used.
        EXPECT_EQ(catalogue.Text("damaged AVI header"), "damaged AVI header") << what;
        EXPECT_EQ(catalogue.Plural("%s file", "%s files", 3), "%s files") << what;
    }
}

#ifdef FOURMEND_LOCALE_FOLDER
// The catalogues the build compiled with msgfmt read as the Windows programs read them.
TEST(MoCatalogue, ReadsTheCataloguesOfTheBuild) {
    const auto read = [](const std::string& language) {
        return testing::BuiltCatalogue(FOURMEND_LOCALE_FOLDER, language);
    };
    const TMoCatalogue german(read("de"));
    ASSERT_TRUE(german.Readable());
    EXPECT_EQ(german.Text("not an AVI file"), "keine AVI-Datei");
    const char* processed = "%s files were processed correctly.";
    EXPECT_EQ(german.Plural(processed, processed, 1), "%s Datei wurde korrekt verarbeitet.");
    EXPECT_EQ(german.Plural(processed, processed, 0), "%s Dateien wurden korrekt verarbeitet.");
    const TMoCatalogue french(read("fr"));
    ASSERT_TRUE(french.Readable());
    // French takes the singular for 0 as well.
    EXPECT_EQ(french.Plural(processed, processed, 0), "%s fichier a été traité correctement.");
    EXPECT_EQ(french.Plural(processed, processed, 2), "%s fichiers ont été traités correctement.");
}
#endif

} // namespace
} // namespace fourmend
