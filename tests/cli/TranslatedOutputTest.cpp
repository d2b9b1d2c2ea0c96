// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviBytes.h"
#include "Process.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sstream>

namespace fourmend {
namespace {

using namespace fourmend::testing;

const std::string Cli = FOURMEND_CLI_PATH;

// A folder with a file of each kind a run reports on, and the command lines that make
// fourmend-cli say everything it can say about them.
class TranslatedOutputTest : public ::testing::Test {
protected:
    void SetUp() override { MakeFiles(); }

    // The files as they are before any run.
    void MakeFiles() const {
        WriteFile(Dir.File("a.avi"), AviBytes("DIV3"));
        WriteFile(Dir.File("b.avi"),
                  AviBytesShaped("div3",
                                 {.Width = 352, .Height = 288, .Rate = 30000, .Scale = 1001},
                                 TAudioShape{}));
        WriteFile(Dir.File("x.avi"), AviBytes("XVID"));
        WriteFile(Dir.File("short.avi"), AviBytes("div3", 100));
        WriteFile(Dir.File("text.avi"), TBytes(200, 'x'));
        WriteFile(
            Dir.File("audio-first.avi"),
            Riff("AVI ", {List("hdrl", {MainHeader(), AudioStreamList(), VideoStreamList("div3")}),
                          List("movi", {Chunk("00dc", Pattern(64))})}));
        WriteFile(Dir.File("no-video.avi"),
                  Riff("AVI ", {List("hdrl", {MainHeader(), AudioStreamList()}),
                                List("movi", {Chunk("01wb", Pattern(64))})}));
        WriteFile(Dir.File("damaged.avi"),
                  Riff("AVI ",
                       {List("hdrl", {MainHeader(), ChunkSaying("LIST", 100000, Pattern(200))})}));
        WriteFile(Dir.File("list.txt"), {'a', '.', 'a', 'v', 'i', '\n', 0, '\n'});
        std::filesystem::create_directories(Dir.File("folder/inner"));
        WriteFile(Dir.File("folder/inner/c.avi"), AviBytes("div3"));
        if (!std::filesystem::is_symlink(Dir.File("folder/link.avi"))) {
            std::filesystem::create_symlink(Dir.File("a.avi"), Dir.File("folder/link.avi"));
        }
    }

    // fourmend-cli run in the folder with the environment's settings before its arguments.
    TProcessResult Run(const std::vector<std::string>& environment,
                       const std::vector<std::string>& arguments) const {
        std::vector<std::string> command = {"env", "-u",          "LANGUAGE", "-u",  "LC_ALL",
                                            "-u",  "LC_MESSAGES", "-u",       "LANG"};
        command.insert(command.end(), environment.begin(), environment.end());
        command.push_back(Cli);
        for (const auto& argument : arguments) {
            command.push_back(argument.ends_with(".avi") || argument.ends_with(".txt") ||
                                      argument == "folder"
                                  ? Dir.File(argument)
                                  : argument);
        }
        return RunProcess(command);
    }

    // Everything the command says over the command lines that reach all its texts: help and
    // version, each usage error, a file list it refuses, a listing and runs over every kind of
    // file (the first file of a run is rewritten, so that the second run finds it right), and a
    // join that its pieces stop.
    std::string AllItSays(const std::vector<std::string>& environment) const {
        const std::vector<std::vector<std::string>> commands = {
            {"--help"},
            {"--version"},
            {},
            {"-m"},
            {"-m", "x", "a.avi"},
            {"--list", "-k", "a.avi"},
            {"-0", "a.avi"},
            {"--bogus", "a.avi"},
            {"--bogus", "--other", "a.avi"},
            {"--list=x", "a.avi"},
            {"--files-from", "missing.txt"},
            {"--files-from", "list.txt"},
            {"--list", "a.avi", "b.avi", "x.avi", "short.avi", "text.avi", "audio-first.avi",
             "no-video.avi", "damaged.avi", "missing.avi", "folder"},
            {"--list", "a.avi", "a.avi"},
            {"-v", "-m", "new-compressed", "a.avi", "b.avi", "x.avi", "short.avi", "text.avi",
             "audio-first.avi", "no-video.avi", "damaged.avi", "missing.avi", "folder", "a.avi"},
            {"-v", "-m", "new-compressed", "a.avi"},
            {"--list", "-R", "folder"},
            {"-v", "-R", "folder"},
            {"--join", "joined.avi", "a.avi", "x.avi", "text.avi", "missing.avi"},
        };
        MakeFiles();
        std::string said;
        for (const auto& arguments : commands) {
            const auto result = Run(environment, arguments);
            said += result.Out + result.Err;
        }
        return said;
    }

    TTempDir Dir;
};

// The lines of `text` that say something in words of their own outside the ⟦ ⟧ that the
// pseudo-language puts around every translated text (which may run over several lines, as a
// wrapped help text does): what may be left is file names, codes, numbers, option names and
// punctuation.
std::vector<std::string> UntranslatedLines(const std::string& text, const std::string& folder) {
    std::vector<std::string> found;
    int depth = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string outside;
        for (std::size_t i = 0; i < line.size();) {
            if (line.compare(i, 3, "⟦") == 0 || line.compare(i, 3, "⟧") == 0) {
                depth += line.compare(i, 3, "⟦") == 0 ? 1 : -1;
                outside += ' ';
                i += 3;
            } else {
                outside += depth == 0 ? line[i] : ' ';
                ++i;
            }
        }
        for (std::size_t at; (at = outside.find(folder)) != std::string::npos;) {
            outside.erase(at, folder.size());
        }
        std::istringstream words(outside);
        for (std::string word; words >> word;) {
            while (!word.empty() &&
                   std::string_view(":,;.()").find(word.back()) != std::string::npos) {
                word.pop_back();
            }
            const bool own = word.empty() || word.starts_with('-') ||
                             word.find_first_not_of("0123456789.") == std::string::npos ||
                             word == "DIV3" || word == "div3" || word == "XVID" ||
                             word == "fourmend-cli" || word == "128+N" || word.ends_with(".avi") ||
                             word.ends_with(".txt") || word == "folder";
            if (!own) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

// A text the sources do not mark for translation stays English in every language: in the
// pseudo-language, made from the template, it is the part of a line outside the marks.
TEST_F(TranslatedOutputTest, EveryTextTheCommandPrintsIsMarkedForTranslation) {
    const std::string said = AllItSays({"LANGUAGE=x-pseudo", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(UntranslatedLines(said, Dir.Path() + "/"), std::vector<std::string>{});
    // The runs did say something, in the pseudo-language.
    EXPECT_GT(std::count(said.begin(), said.end(), '\n'), 80);
    EXPECT_NE(said.find("⟦"), std::string::npos);
}

// English is the programs' own language: without a catalogue's language, in the C locale (where
// glibc ignores LANGUAGE), in an English locale and with no locale set at all, every byte is the
// same.
TEST_F(TranslatedOutputTest, EnglishIsTheSameInEveryLocaleWithoutACatalogue) {
    const std::string english = AllItSays({"LC_ALL=C"});
    EXPECT_NE(english.find("Before processing there were 1 'captured' files and 2 'new "
                           "compressed' files.\n1 files were processed correctly.\n"),
              std::string::npos)
        << english;
    const std::string privateLocales = std::string("LOCPATH=") + FOURMEND_PRIVATE_LOCALES;
    const std::vector<std::vector<std::string>> environments = {
        {},
        {"LANG=C"},
        {"LANG=C.UTF-8"},
        {"LANG=en_US.UTF-8", privateLocales},
        {"LC_ALL=en_US.UTF-8", "LANGUAGE=en", privateLocales},
        {"LANGUAGE=de", "LC_ALL=C"},
        {"LANGUAGE=xx", "LC_ALL=C.UTF-8"},
        {"LANG=pt_BR.UTF-8"},
    };
    for (const auto& environment : environments) {
        const std::string said = AllItSays(environment);
        EXPECT_EQ(said, english) << ::testing::PrintToString(environment);
    }
}

// The report, the per-file lines, the errors and the usage error in German, with German plural
// forms (one file, two files), and where French differs in its plurals (zero takes the
// singular).
TEST_F(TranslatedOutputTest, TheCommandSpeaksGermanAndFrench) {
    const std::vector<std::string> german = {"LANGUAGE=de", "LC_ALL=C.UTF-8"};
    auto result = Run(german, {"-v", "a.avi", "b.avi", "audio-first.avi", "missing.avi"});
    EXPECT_EQ(result.ExitCode, 3);
    const std::string folder = Dir.Path() + "/";
    EXPECT_EQ(result.Out,
              folder + "a.avi: DIV3, bereits richtig\n" + //
                  folder + "b.avi: div3 -> DIV3\n" +      //
                  folder +
                  "audio-first.avi: div3 -> DIV3 (bei Offset 214)\n"
                  "Vor der Verarbeitung gab es „aufgenommene“ Dateien: 1, „neu "
                  "komprimierte“ Dateien: 2.\n"
                  "2 Dateien wurden korrekt verarbeitet.\n"
                  "1 Datei hatte bereits das richtige Format.\n"
                  "1 Datei konnte nicht geöffnet werden.\n"
                  "\n"
                  "2 Dateien weichen von " +
                  folder +
                  "a.avi in Bildgröße, Bildrate oder Audioformat ab und lassen sich womöglich "
                  "nicht mit den anderen zusammenfügen: siehe unten.\n" +
                  folder +
                  "a.avi: 640x480, 25 fps, Video DIV3, kein Audio (die Vergleichsdatei)\n" +
                  folder +
                  "b.avi: 352x288, 29.97 fps, Video DIV3, Audio 0x0055, 2 Kan., 44100 Hz, 0 Bit, "
                  "Ausrichtung 1 (Bildgröße, Bildrate und Audioformat)\n" +
                  folder +
                  "audio-first.avi: 640x480, 25 fps, Video DIV3, Audio 0x0055, 2 Kan., 44100 Hz, "
                  "0 Bit, Ausrichtung 1 (Audioformat)\n");
    EXPECT_EQ(result.Err, "fourmend-cli: " + folder +
                              "missing.avi: kann nicht geöffnet werden: Datei nicht gefunden\n");

    result = Run(german, {"--mode", "neu"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err,
              "fourmend-cli: --mode: neu ist keiner der Werte {captured,new-compressed}\n"
              "„fourmend-cli --help“ liefert weitere Informationen.\n");
    result = Run(german, {"--jobs", "0", "x.avi"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "fourmend-cli: --jobs: 0 liegt nicht zwischen 1 und 256\n"
                          "„fourmend-cli --help“ liefert weitere Informationen.\n");

    // French puts a no-break space before a semicolon and a colon, also where the program puts
    // the parts together: after a file's name in the lines of a run. A line of --list keeps the
    // "name: CODE" start that scripts read, in every language.
    result = Run({"LANGUAGE=fr", "LC_ALL=C.UTF-8"}, {"-v", "x.avi", "missing.avi"});
    EXPECT_EQ(result.Out, folder + "x.avi\u00a0: XVID, pas un fichier DIV3/div3\n"
                                   "0 fichier a été traité correctement.\n"
                                   "1 fichier n'a pas pu être ouvert.\n"
                                   "1 fichier n'était pas un fichier div3 valide.\n");
    EXPECT_EQ(result.Err,
              "fourmend-cli: " + folder +
                  "missing.avi\u00a0: ouverture impossible\u00a0: Fichier introuvable\n");
    result =
        Run({"LANGUAGE=fr", "LC_ALL=C.UTF-8"}, {"--list", "a.avi", "b.avi", "audio-first.avi"});
    EXPECT_TRUE(result.Out.starts_with(folder + "a.avi: DIV3, 640x480, 25 i/s")) << result.Out;
    EXPECT_NE(result.Out.find("\u00a0; " + folder + "audio-first.avi par "), std::string::npos)
        << result.Out;
    for (const char* option : {"-v", "--list"}) {
        SCOPED_TRACE(option);
        result = Run({"LANGUAGE=fr", "LC_ALL=C.UTF-8"}, {option, "-R", "folder"});
        const std::string colon = option == std::string("-v") ? "\u00a0: " : ": ";
        EXPECT_NE(result.Out.find(folder + "folder/link.avi" + colon + "lien, non suivi, ignoré\n"),
                  std::string::npos)
            << result.Out;
    }
    // So does a join's refusal, after each piece that stops it.
    result = Run({"LANGUAGE=fr", "LC_ALL=C.UTF-8"}, {"--join", "joined.avi", "a.avi", "text.avi"});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err, "fourmend-cli: Ces morceaux ne peuvent pas être joints, donc " + folder +
                              "joined.avi n'a pas été écrit\u00a0:\n" + folder +
                              "a.avi\u00a0: pas d'index\n" + folder +
                              "text.avi\u00a0: pas un fichier AVI\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.File("joined.avi")));
    result = Run({"LANGUAGE=fr", "LC_ALL=C.UTF-8"}, {"-m"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_TRUE(result.Err.starts_with(
        "fourmend-cli: --mode requiert une valeur\u00a0: captured ou new-compressed\n"))
        << result.Err;
}

// The help in German and French keeps its layout: no line is wider than 79 characters, however
// many bytes its letters take, and the usage lines line up as help2man reads them.
TEST_F(TranslatedOutputTest, TheTranslatedHelpKeepsItsLayout) {
    for (const char* language : {"LANGUAGE=de", "LANGUAGE=fr"}) {
        const auto result = Run({language, "LC_ALL=C.UTF-8"}, {"--help"});
        ASSERT_EQ(result.ExitCode, 0);
        std::istringstream lines(result.Out);
        for (std::string line; std::getline(lines, line);) {
            std::size_t characters = 0;
            for (const char c : line) {
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            }
            EXPECT_LE(characters, 79u) << line;
        }
    }
    const auto german = Run({"LANGUAGE=de", "LC_ALL=C.UTF-8"}, {"--help"});
    EXPECT_TRUE(german.Out.starts_with("Aufruf: fourmend-cli [-m MODUS] [-k] [-r] [-v] [-R] "
                                       "DATEI...\n"
                                       "  oder: fourmend-cli --list [-R] DATEI...\n"))
        << german.Out;
    EXPECT_NE(german.Out.find("\nOptionen:\n  -m, --mode MODUS    der zu schreibende Code: "),
              std::string::npos)
        << german.Out;
}

// Latin-1 text in UTF-8.
std::string Utf8FromLatin1(std::string latin1) {
    const iconv_t conversion = ::iconv_open("UTF-8", "ISO-8859-1");
    std::string utf8(latin1.size() * 2, '\0');
    char* in = latin1.data();
    std::size_t inLeft = latin1.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const std::size_t converted = ::iconv(conversion, &in, &inLeft, &out, &outLeft);
    ::iconv_close(conversion);
    EXPECT_NE(converted, static_cast<std::size_t>(-1));
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

// In a locale of one byte a character every line is in its set: the catalogue's texts as gettext
// converts them (German's „ and “, which Latin-1 lacks, as » and «), the names as their bytes
// are escaped there, and the help wrapped by its characters, as in UTF-8.
TEST_F(TranslatedOutputTest, ALocaleOfOneByteACharacterGetsEveryLineInItsSet) {
    const std::vector<std::string> latin1 = {"LANG=de_DE.ISO-8859-1",
                                             std::string("LOCPATH=") + FOURMEND_PRIVATE_LOCALES};
    // A name in Latin-1, and one in UTF-8 whose second byte is a control character in Latin-1.
    WriteFile(Dir.File("caf\xe9.avi"), AviBytes("div3"));
    WriteFile(Dir.File("\xc4\x9b.avi"), AviBytes("div3"));
    const std::string folder = Dir.Path() + "/";
    auto result = Run(latin1, {"-v", "caf\xe9.avi", "\xc4\x9b.avi", "missing.avi"});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out, folder + "caf\xe9.avi: div3 -> DIV3\n" + folder +
                              "\xc4\\x9B.avi: div3 -> DIV3\n"
                              "Vor der Verarbeitung gab es \xbb"
                              "aufgenommene\xab Dateien: 0, "
                              "\xbbneu komprimierte\xab Dateien: 2.\n"
                              "2 Dateien wurden korrekt verarbeitet.\n"
                              "1 Datei konnte nicht ge\xf6"
                              "ffnet werden.\n");
    EXPECT_EQ(result.Err, "fourmend-cli: " + folder +
                              "missing.avi: kann nicht ge\xf6"
                              "ffnet werden: Datei nicht "
                              "gefunden\n");

    result = Run(latin1, {"--mode", "neu"});
    EXPECT_EQ(result.Err,
              "fourmend-cli: --mode: neu ist keiner der Werte {captured,new-compressed}\n"
              "\xbb"
              "fourmend-cli --help\xab liefert weitere Informationen.\n");

    for (const char* language : {"LANGUAGE=de", "LANGUAGE=fr"}) {
        SCOPED_TRACE(language);
        const auto utf8 = Run({language, "LC_ALL=C.UTF-8"}, {"--help"});
        std::vector<std::string> environment = latin1;
        environment.push_back(language);
        const auto inLatin1 = Run(environment, {"--help"});
        ASSERT_EQ(inLatin1.ExitCode, 0);
        EXPECT_NE(inLatin1.Out, utf8.Out);
        EXPECT_EQ(Utf8FromLatin1(inLatin1.Out), utf8.Out);
    }
}

} // namespace
} // namespace fourmend
