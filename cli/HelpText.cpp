// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HelpText.h"

#include "ProgramInfo.h"
#include "WrappedText.h"

#include <algorithm>

namespace fourmend {

namespace {

// Where the systems differ: what `-0` lists come from, how a run is stopped, and on Windows how
// a list of files is made and what switches and wildcards do.
#ifdef _WIN32
constexpr const char* NullMeaning = N_("the names in LIST end with NUL");
// N_ only marks the English sentence for translation. Options looks it up with texts.Text when the
// help is built, so the constant needs no catalogue. Both branches of the #ifdef must define the
// same five names with the same signatures, because Options and CommandHelp use them without a
// condition of their own.
constexpr const char* RecursiveMeaning =
    N_("each folder named, here or in LIST, stands for the files below it whose names end in "
       ".avi, in any case, at any depth, hidden and system files included: each folder's files "
       "in Explorer's name order (letters of either case alike), then its subfolders; junctions "
       "and symbolic links inside are not followed. Without it a folder is skipped");
// CommandHelp places this single row after exit code 3. The three numbers stand in the same order
// as the three events in the meaning, so a change to one list needs the same change in the other.
THelpOption InterruptedExitCode(const TTextCatalogue& texts) {
    return {"130, 149, 143",
            texts.Text("the run was interrupted by Ctrl+C (130), Ctrl+Break (149) or closing the "
                       "console (143) and stopped after finishing the file at hand")};
}
// The outer braces make the vector and the inner ones its only row. Options appends whatever comes
// back here, so another Windows-only option needs just one more row.
std::vector<THelpOption> SystemOptions(const TTextCatalogue& texts) {
    // Translators: the option and its value's name, which the meanings refer to.
    return {{texts.Text("--list-encoding ENC"),
             texts.Text("read a LIST that has no byte-order mark in ENC: a code page's number "
                        "(850), cp and its number (cp1252), oem, ansi, utf-8 or utf-16le; without "
                        "it, a list that is neither UTF-16 nor valid UTF-8 is read in the "
                        "console's code page")}};
}
// The order matters: each sentence introduces the commands right below it. HelpText tells the two
// kinds apart by the two leading spaces alone, so a command that loses them would be wrapped like
// prose.
std::vector<std::string> SystemNotes(const TTextCatalogue& texts) {
    // Commands are plain literals, the same in every language, while the sentences go through
    // texts.Text. A translated sentence must not begin with two spaces, or it would be printed
    // unwrapped.
    return {
        texts.Text("All AVI files below the current folder:"),
        "  fourmend-cli -R .",
        texts.Text("or a list of them, from PowerShell:"),
        "  Get-ChildItem -Recurse -Filter *.avi | ForEach-Object FullName |",
        "    fourmend-cli --files-from -",
        texts.Text("or from cmd.exe, where chcp 65001 first keeps the names that the "
                   "console's code page has no characters for (cmd writes them as ?):"),
        "  chcp 65001",
        "  dir /b /s *.avi > list.txt && fourmend-cli --files-from list.txt",
        texts.Text("A name of a list that is not text in the list's encoding is named on "
                   "standard error and skipped, and the exit code is 3."),
        texts.Text("Each option may also be given as / and its short or long name, in any "
                   "letter case: /m or /MODE, /k, /r, /v, /j or /jobs, /0, /recursive, /list, "
                   "/join, /force, "
                   "/files-from, /list-encoding, /help, /version, and /? for the help; /R is /r, "
                   "for switches know no letter case, so -R or /recursive walks folders; a "
                   "value may follow a colon (/m:new-compressed). Any other /word that names "
                   "no file is refused; a file whose name begins with / goes after --. * and ? "
                   "in a file name stand for the names they match.")};
}
#else
constexpr const char* NullMeaning =
    N_("the names in LIST end with NUL, as find's -print0 writes them");
// Byte order puts capitals before small letters: B.avi (0x42) comes before a.avi (0x61), where the
// Windows text promises an order that ignores case.
constexpr const char* RecursiveMeaning =
    N_("each folder named, here or in LIST, stands for the regular files below it whose names "
       "end in .avi, in any case, at any depth: each folder's files in byte order of their names, "
       "then its subfolders; symbolic links inside are not followed. Without it a folder is "
       "skipped");
// N is the signal's number, so the three examples are 128 + 2 = 130 for SIGINT, 128 + 15 = 143 for
// SIGTERM and 128 + 1 = 129 for SIGHUP.
THelpOption InterruptedExitCode(const TTextCatalogue& texts) {
    return {"128+N", texts.Text("the run was interrupted by signal N (130: SIGINT, 143: SIGTERM, "
                                "129: SIGHUP) and stopped after finishing the file at hand")};
}
// The parameter is unnamed because nothing is translated here, but it has to stay so that Options
// can make the same call on every system.
std::vector<THelpOption> SystemOptions(const TTextCatalogue&) {
    // With no rows, the loop in Options adds nothing and --help follows directly after --null.
    return {};
}
std::vector<std::string> SystemNotes(const TTextCatalogue&) {
    // An empty result also makes HelpText leave out the blank line that would set the notes apart.
    return {};
}
#endif

// The options, those of this system only after -0, which they belong with.
std::vector<THelpOption> Options(const TTextCatalogue& texts) {
    // The rows are printed in the order they stand in here. An option that takes a value has its
    // name translated too, since the value's word (MODE, N, OUT, LIST) must match the one used in
    // its meaning; an option without a value keeps a plain literal.
    std::vector<THelpOption> options = {
        // Translators: the option and its value's name, which the meanings refer to.
        {texts.Text("-m, --mode MODE"),
         texts.Text("the code to write: captured writes DIV3 (the default), new-compressed "
                    "writes div3")},
        {"-k, --keep-date",
         texts.Text("give each rewritten file back the date it had before the run")},
        {"-r, --read-only",
         texts.Text("process read-only files too; they are read-only again afterwards")},
        {"-v, --verbose", texts.Text("print one line per file saying what was done; files that "
                                     "failed are named on standard error, with or without -v")},
        {"-R, --recursive", texts.Text(RecursiveMeaning)},
        // Translators: the option and its value's name, which the meaning refers to.
        {texts.Text("-j, --jobs N"),
         texts.Text("work on up to N files at once, and look in up to N folders at once with -R "
                    "(1 to 256; 16 by default), which a network share answers many times faster "
                    "than one after another; the report, the lines of -v and the progress keep "
                    "the order of the files, and a stop finishes the files at hand. 1 works on "
                    "one file after another")},
        // Translators: the option and its value's name, which the meanings refer to.
        {texts.Text("--join OUT"),
         texts.Text("change no file; join the files, in the order given, into the new AVI file "
                    "OUT, every video frame and audio chunk copied as it is, its header carrying "
                    "the code of --mode: only when every file carries DIV3 or div3, has an index "
                    "and shares frame size, frame rate, video compression and audio format. OUT "
                    "is written under a temporary name beside it and takes its name once whole; "
                    "an OUT that exists is left as it is (exit code 2), and one that is one of "
                    "the files is refused. Exit code 3 when the files will not join or the join "
                    "fails (not with --keep-date, --read-only or --list)")},
        {"--force", texts.Text("with --join, replace an OUT that exists, once the joined file is "
                               "whole")},
        {"--list",
         texts.Text("write nothing; print the code each file carries, and where when its header "
                    "has it elsewhere than at offset 112, then its frame size, frame rate, video "
                    "compression and audio format, and last whether all files share them (not "
                    "with --mode, --keep-date or --read-only)")},
        // Translators: the option and its value's name, which the meanings refer to.
        {texts.Text("--files-from LIST"),
         texts.Text("read more files from LIST, one name a line (- reads standard input); CR LF "
                    "line ends, a UTF-8 byte-order mark and UTF-16 little-endian, with its "
                    "byte-order mark or plainly without, are understood")},
        {"-0, --null", texts.Text(NullMeaning)},
    };
    // The loop variable is a non-const reference into the temporary vector, which lives until the
    // loop ends, so its rows can be moved out instead of copied.
    for (auto& option : SystemOptions(texts)) {
        options.push_back(std::move(option));
    }
    // These rows cannot be part of the first list, because the system's own options have to come
    // between --null and --help.
    options.insert(
        options.end(),
        {
            {"-h, --help", texts.Text("print this help and exit")},
            {"--version", texts.Text("print the version and exit")},
            {"--", texts.Text("every argument after it is a file, even one that begins with -")},
        });
    return options;
}

} // namespace

// Gathers the parts without any layout: line breaks, headings and column widths are left to
// HelpText, so the strings here hold no newlines. Everything is translated at the time of the
// call, and a later change of language needs a new call.
THelpParts CommandHelp(const TTextCatalogue& texts) {
    // Designated initializers must follow the order in which THelpParts declares its members. A
    // member left out would compile and simply be empty.
    return {
        // Translators: the words in capitals name what is given there; MODE, FILE, OPTION and
        // LIST as in the option table.
        .Usage = {texts.Text("fourmend-cli [-m MODE] [-k] [-r] [-v] [-R] FILE..."),
                  texts.Text("fourmend-cli --list [-R] FILE..."),
                  texts.Text("fourmend-cli --join OUT [-m MODE] [--force] [-R] FILE..."),
                  texts.Text("fourmend-cli [OPTION]... --files-from LIST [-0] [FILE]...")},
        .Purpose = texts.Text(
            "Rewrites the video handler code of DivX-Low AVI files in place, where the header "
            "gives it to the first video stream (at byte offset 112 in the usual layout), so that "
            "every file carries the same code: DIV3 (captured) or div3 (new compressed). Only "
            "the header is read, and no other byte is written."),
        .Options = Options(texts),
        .ExitCodes =
            {
                {"0", texts.Text("the run ended normally and every file carries the target code "
                                 "(with --list: every file's code was read)")},
                {"1", texts.Text("the run was stopped by an error, or the output could not be "
                                 "written")},
                {"2", texts.Text("the command line was wrong, or its file list could not be "
                                 "read")},
                {"3", texts.Text("the run ended normally, but some files were not processed "
                                 "(could not be opened, carried neither code, or were read-only "
                                 "and skipped), a folder could not be looked in, or a file could "
                                 "not keep its date or be made read-only again")},
                InterruptedExitCode(texts),
            },
        .Notes = SystemNotes(texts),
    };
}

// Builds the whole text in one string: usage, purpose, options, exit codes, notes. The headings of
// both tables are written even when a table has no rows; only the notes are optional. With no
// usage lines, neither "Usage:" nor "or:" appears.
std::string HelpText(const THelpParts& parts, const TTextCatalogue& texts) {
    // Translators: "Usage:" and "or:" start the usage lines (as help2man knows them in each
    // language); the lines after "or:" start where the first one does.
    const std::string usage = texts.Text("Usage:");
    const std::string orWord = texts.Text("or:");
    const TTextCharset& charset = texts.Charset();
    // Widths are counted in shown characters, not bytes, since a translated word may hold
    // characters of several bytes, and counting those bytes would push the columns apart.
    const std::size_t usageWidth = ShownCharacters(usage, charset);
    // The first line's text starts after "Usage:" and one space, at 6 + 1 = 7 columns. "or:" is
    // indented by 2 and takes 3, so the gap is 7 - 5 = 2. The inner min keeps the unsigned
    // subtraction from wrapping when a translated "or:" is wider than "Usage:"; the outer max then
    // still leaves one space.
    const std::size_t orGap = std::max<std::size_t>(
        1, usageWidth + 1 - std::min(usageWidth + 1, 2 + ShownCharacters(orWord, charset)));
    std::string text;
    for (std::size_t i = 0; i < parts.Usage.size(); ++i) {
        // In English this gives "Usage: fourmend-cli ..." and below it "  or:  fourmend-cli ...",
        // with both commands starting in the same column.
        text += (i == 0 ? usage + " " : "  " + orWord + std::string(orGap, ' ')) + parts.Usage[i] +
                '\n';
    }
    text += HelpParagraph(parts.Purpose, charset);
    // The leading newline sets the heading apart from what comes before it. Nothing here ends the
    // paragraph's last line, so HelpParagraph has to do that itself; the same goes for HelpTable
    // before the next heading.
    text.append("\n")
        .append(texts.Text("Options:"))
        .append("\n")
        .append(HelpTable(parts.Options, charset));
    text.append("\n")
        .append(texts.Text("Exit codes:"))
        .append("\n")
        .append(HelpTable(parts.ExitCodes, charset));
    // Without this test, a system that has no notes would get a stray blank line at the end of its
    // help.
    if (!parts.Notes.empty()) {
        text += '\n';
    }
    for (const auto& note : parts.Notes) {
        // "  chcp 65001" takes this branch and stays on one line, as a command must to be copied;
        // "or from cmd.exe, ..." goes on to be wrapped.
        if (note.starts_with("  ")) {
            // The newline is added by hand because this line bypasses HelpParagraph.
            text += note + '\n';
            continue;
        }
        text += HelpParagraph(note, charset);
    }
    return text;
}

// Starting from a std::string makes each + that follows join text, which two bare literals could
// not do. Each line ends with a newline, the last one included.
std::string VersionText(const TTextCatalogue& texts) {
    // The first line is what scripts and help2man read: it stays as it is in every language.
    return std::string("fourmend-cli ") + ProgramVersion + "\n" +
           texts.Text("Copyright 2026 The Fourmend authors") + "\n" +
           texts.Text("License GPL-3.0-or-later: GNU GPL version 3 or later "
                      "<https://gnu.org/licenses/gpl.html>.") +
           "\n" + texts.Text("This is free software: you are free to change and redistribute it.") +
           "\n" + texts.Text("There is NO WARRANTY, to the extent permitted by law.") + "\n";
}

} // namespace fourmend
