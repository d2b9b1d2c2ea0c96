// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Each idea of po/GLOSSARY.md is told in one word wherever a text names it: the table holds the
// texts that name an idea and the word each language's catalogue must use there.

#include "BuiltCatalogues.h"
#include "MoCatalogue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace fourmend {
namespace {

using namespace fourmend::testing;

struct TGlossaryCase {
    const char* English;
    // The plural form, for a text that has one; its forms for 1 and 2 are both checked.
    const char* EnglishPlural;
    const char* German;
    const char* French;
};

const TGlossaryCase Cases[] = {
    {"make 'captured' files", nullptr, "aufgenommen", "capturés"},
    {"make 'new compressed' files", nullptr, "neu komprimiert", "recompressés"},
    {"Before processing there were %s 'captured' files and %s 'new compressed' files.", nullptr,
     "aufgenommen", "capturés"},
    {"Before processing there were %s 'captured' files and %s 'new compressed' files.", nullptr,
     "neu komprimiert", "recompressés"},
    {"%s file differs from %s in %s and may not join: see %s",
     "%s files differ from %s in %s and may not join: see %s", "zusammenfügen", "joint"},
    {"Join...", nullptr, "Zusammenfügen", "Joindre"},
    {"Save the Joined File As", nullptr, "Zusammengefügte", "joint"},
    {"These pieces will not join, so %s was not written:", nullptr, "zusammenfügen", "joint"},
    {"no AVI file to join", nullptr, "Zusammenfügen", "joindre"},
    {"The run was cancelled; %s files were left as they were.",
     "The run was cancelled; %s files were left as they were.", "Verarbeitung", "traitement"},
    {"keep file date", nullptr, "beibehalten", "Conserver la date"},
    {"%s files could not keep their date.", "%s files could not keep their date.", "beibehalten",
     "conserver"},
    {"%s files were of read-only and have not been processed.",
     "%s files were of read-only and have not been processed.", "schreibgeschützt",
     "lecture seule"},
    {"process read-only files", nullptr, "Schreibschutz", "lecture seule"},
    {"frame size", nullptr, "Bildgröße", "taille d'image"},
    {"frame rate", nullptr, "Bildrate", "fréquence d'images"},
};

// The text as it reads, without the mark of a caption's access key.
std::string WithoutAccessKey(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

TEST(Glossary, EveryTextNamingAnIdeaUsesItsWord) {
    for (const char* language : {"de", "fr"}) {
        SCOPED_TRACE(language);
        const std::string bytes = BuiltCatalogue(FOURMEND_LOCALE_FOLDER, language);
        ASSERT_FALSE(bytes.empty());
        const TMoCatalogue texts(bytes);
        for (const TGlossaryCase& c : Cases) {
            SCOPED_TRACE(c.English);
            const std::string word = std::string(language) == "de" ? c.German : c.French;
            if (c.EnglishPlural == nullptr) {
                EXPECT_NE(WithoutAccessKey(texts.Text(c.English)).find(word), std::string::npos);
                continue;
            }
            for (const std::uint64_t count : {1, 2}) {
                EXPECT_NE(
                    WithoutAccessKey(texts.Plural(c.English, c.EnglishPlural, count)).find(word),
                    std::string::npos)
                    << count;
            }
        }
    }
}

} // namespace
} // namespace fourmend
