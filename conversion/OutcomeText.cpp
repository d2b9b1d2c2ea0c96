// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeText.h"

#include "PrintableText.h"

namespace fourmend {

namespace {

// What follows a name in the lines of --list, in every language (TNameSeparator::nsListing).
constexpr const char* ListedNameSeparator = ": ";

// Where the code lies, said only when the header put it elsewhere than the usual layout does.
std::string AtOffset(const std::optional<std::uint64_t>& offset, const TTextCatalogue& texts) {
    // An empty text for an unknown or usual offset lets callers append the result without a test
    // of their own.
    if (!offset || *offset == HandlerCodeOffset) {
        return {};
    }
    return FormatText(texts.Text(" (at offset %s)"), {std::to_string(*offset)});
}

// What the line of a rewritten file adds when the file system kept its date in coarser steps
// than it was given: the steps it kept.
std::string DateRoundingNote(const std::optional<TDateStep>& step, const TTextCatalogue& texts) {
    // No step means there is nothing to tell, and the line of the rewritten file ends without a
    // note.
    if (!step) {
        return {};
    }
    using enum TDateStep;
    switch (*step) {
    case dsTenthMicrosecond:
        // Translators: follows a rewritten file's code change ("div3 -> DIV3") when the file
        // system kept the file's date, given back, in coarser steps than it was given.
        return texts.Text(", date kept in steps of 1/10 microsecond");
    case dsMicrosecond:
        return texts.Text(", date kept in whole microseconds");
    case dsMillisecond:
        return texts.Text(", date kept in whole milliseconds");
    case dsHundredthSecond:
        return texts.Text(", date kept in steps of 1/100 second");
    case dsSecond:
        return texts.Text(", date kept in whole seconds");
    case dsTwoSeconds:
        return texts.Text(", date kept in steps of 2 seconds");
    }
    // Reached only by a value that no case above names.
    return {};
}

// What the header says, as a run and the listing both word it: the code and where it lies, or
// why the file has none.
std::string HeaderText(THeaderVerdict verdict, const std::optional<THandlerCode>& code,
                       const std::optional<std::uint64_t>& codeOffset,
                       const std::optional<std::uint64_t>& size, const TTextCatalogue& texts) {
    using enum THeaderVerdict;
    // The verdict decides which optionals are read: hvCode needs `code`, hvTooShort needs `size`.
    // The caller must have filled them, since neither is tested here.
    switch (verdict) {
    case hvCode:
        return DescribeCode(*code) + AtOffset(codeOffset, texts);
    case hvTooShort:
        return CountedText(
            texts,
            NP_("too short to hold a code (%s bytes)", "too short to hold a code (%s bytes)"),
            *size);
    case hvNotAvi:
        return texts.Text("not an AVI file");
    case hvDamaged:
        return texts.Text("damaged AVI header");
    case hvNoVideoStream:
        return texts.Text("AVI file without a video stream");
    }
    return {};
}

// "What: the error", in the user's language.
std::string WithError(const TTextCatalogue& texts, const char* what, const TFileError& error,
                      const TErrorWording& wording) {
    // `what` is the English text, looked up only here, so callers pass it untranslated. It needs
    // one %s, where the worded error goes, as in "cannot open: %s".
    return FormatText(texts.Text(what), {WordedError(error, wording, texts)});
}

} // namespace

// Gives the error's text in the user's language together with whatever `wording` adds to it. An
// empty `wording` leaves the bare message. If the message is "Access denied" and the wording makes
// it "Access denied (5)", the result is the translated message followed by " (5)".
std::string WordedError(const TFileError& error, const TErrorWording& wording,
                        const TTextCatalogue& texts) {
    const std::string english = wording ? wording(error) : error.Message;
    // What the wording adds follows the message (the system's words, already in the user's
    // language): only the message is translated here.
    if (!english.starts_with(error.Message)) {
        // The wording put something of its own in the message's place, so there is no known part
        // to translate and its text is returned as it is.
        return english;
    }
    // The cut is made at the length of the English message, because `english` begins with that
    // one; the translation may be longer or shorter.
    return TranslatedErrorMessage(error, texts) + english.substr(error.Message.size());
}

// Picks the words by the outcome's kind, then sets the file's name before them. Most kinds read
// optionals without a test, so whoever fills the outcome must set those its kind needs: both codes
// for foRewritten, Error for foNotOpened and foStopped, SameFileAs for foDuplicate.
std::string DescribeOutcome(const TFileOutcome& outcome, const TErrorWording& wording,
                            const TTextCatalogue& texts) {
    using enum TFileOutcomeKind;
    std::string what;
    switch (outcome.Kind) {
    case foRewritten:
        // The parts follow a fixed order: the change, the offset if unusual, the date note if any.
        // In English this can read "div3 -> DIV3 (at offset 4096), date kept in whole seconds".
        what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten) +
               AtOffset(outcome.CodeOffset, texts) + DateRoundingNote(outcome.DateRounding, texts);
        break;
    case foAlreadyRight:
        what = DescribeCode(*outcome.CodeFound) + texts.Text(", already right") +
               AtOffset(outcome.CodeOffset, texts);
        break;
    case foNotValid:
        what = DescribeCode(*outcome.CodeFound) + texts.Text(", not a DIV3/div3 file") +
               AtOffset(outcome.CodeOffset, texts);
        break;
    case foNoCode:
        what =
            HeaderText(*outcome.Header, outcome.CodeFound, outcome.CodeOffset, outcome.Size, texts);
        // The other verdicts already say what is wrong with the file. Only the short one gets this
        // ending, as in "too short to hold a code (10 bytes), not a DIV3/div3 file".
        if (*outcome.Header == THeaderVerdict::hvTooShort) {
            what += texts.Text(", not a DIV3/div3 file");
        }
        break;
    case foNotOpened:
        what = WithError(texts, N_("cannot open: %s"), *outcome.Error, wording);
        break;
    case foNotRegularFile:
        what = texts.Text("not a regular file, skipped");
        break;
    case foChanged:
        what = texts.Text("changed while being processed");
        break;
    case foReadOnlySkipped:
        // Error is optional for this kind: it is there only when clearing the read-only state was
        // tried and failed.
        what = outcome.Error
                   ? WithError(texts, N_("read-only, skipped (cannot clear read-only: %s)"),
                               *outcome.Error, wording)
                   : texts.Text("read-only, skipped");
        break;
    case foDuplicate:
        // The other file's name goes through PrintableText as well, since it is a path like the
        // one that opens the line.
        what = FormatText(texts.Text("same file as %s, skipped"),
                          {PrintableText(*outcome.SameFileAs, texts.Charset())});
        break;
    case foStopped:
        what = WithError(texts, N_("stopped: %s"), *outcome.Error, wording);
        // The new code was already written when the error came, so the line must tell both: "div3
        // -> DIV3, then stopped: ...". CodeFound has to be set whenever CodeWritten is.
        if (outcome.CodeWritten) {
            // Translators: the code's change, then why the run stopped ("stopped: ...").
            what = FormatText(texts.Text("%s, then %s"),
                              {DescribeCode(*outcome.CodeFound) + " -> " +
                                   DescribeCode(*outcome.CodeWritten) +
                                   AtOffset(outcome.CodeOffset, texts) +
                                   DateRoundingNote(outcome.DateRounding, texts),
                               what});
        }
        break;
    }
    return NamedText(PrintableText(outcome.Path, texts.Charset()), what, texts);
}

// Returns no line, one or two, the date's first. The outcome's kind plays no part, so these lines
// can accompany any text from DescribeOutcome.
std::vector<std::string> DescribeRestoreFailures(const TFileOutcome& outcome,
                                                 const TErrorWording& wording,
                                                 const TTextCatalogue& texts) {
    std::vector<std::string> lines;
    if (outcome.DateError) {
        lines.push_back(NamedText(
            PrintableText(outcome.Path, texts.Charset()),
            WithError(texts, N_("could not keep its date: %s"), *outcome.DateError, wording),
            texts));
    }
    // Tested apart from the date, because both can fail for the same file and each then needs its
    // own line.
    if (outcome.AttributeError) {
        lines.push_back(NamedText(PrintableText(outcome.Path, texts.Charset()),
                                  WithError(texts, N_("could not be made read-only again: %s"),
                                            *outcome.AttributeError, wording),
                                  texts));
    }
    return lines;
}

// Words a reading without the file's name, which DescribeReading puts before it. Error must be set
// for crNotOpened and crFailed, as ReadHandlerCode does.
std::string ReadingText(const TCodeReading& reading, const TErrorWording& wording,
                        const TTextCatalogue& texts) {
    using enum TCodeReadingKind;
    std::string what;
    switch (reading.Kind) {
    case crHeaderRead:
        // ReadHandlerCode sets Header and Size for every header it reads, but Code and CodeOffset
        // only with hvCode, which is just what HeaderText relies on.
        what = HeaderText(*reading.Header, reading.Code, reading.CodeOffset, reading.Size, texts);
        break;
    case crNotRegularFile:
        what = texts.Text("not a regular file");
        break;
    case crChanged:
        what = texts.Text("changed while being read");
        break;
    case crNotOpened:
        what = WithError(texts, N_("cannot open: %s"), *reading.Error, wording);
        break;
    case crFailed:
        what = WithError(texts, N_("cannot read: %s"), *reading.Error, wording);
        break;
    }
    return what;
}

// Joins name and text with the fixed separator instead of NamedText, so the form of a listing line
// does not depend on the catalogue.
std::string DescribeReading(const std::string& path, const TCodeReading& reading,
                            const TErrorWording& wording, const TTextCatalogue& texts) {
    return PrintableText(path, texts.Charset()) + ListedNameSeparator +
           ReadingText(reading, wording, texts);
}

// Words a folder walk's problem for a run or for the listing; `separator` changes only how the
// name is joined on, not what is said. Error must be set for the two kinds that report a failed
// call.
std::string DescribeWalkProblem(const TWalkProblem& problem, const TErrorWording& wording,
                                const TTextCatalogue& texts, TNameSeparator separator) {
    using enum TWalkProblemKind;
    std::string what;
    switch (problem.Kind) {
    // Both kinds share one text; the path in front tells whether a folder or an entry is meant.
    case wpFolderNotOpened:
    case wpEntryNotRead:
        what = WithError(texts, N_("cannot open: %s"), *problem.Error, wording);
        break;
    case wpLinkSkipped:
        what = texts.Text("link, not followed, skipped");
        break;
    case wpFolderChanged:
        what = texts.Text("folder changed while being looked in, skipped");
        break;
    }
    const std::string name = PrintableText(problem.Path, texts.Charset());
    return separator == TNameSeparator::nsListing ? name + ListedNameSeparator + what
                                                  : NamedText(name, what, texts);
}

} // namespace fourmend
