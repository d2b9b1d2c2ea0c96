// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeText.h"

#include "PrintableText.h"

namespace fourmend {

namespace {

constexpr const char* NotAvi = N_("not an AVI file");
constexpr const char* DamagedHeader = N_("damaged AVI header");
constexpr const char* NoVideoStream = N_("AVI file without a video stream");

std::string TooShort(std::uint64_t size, const TTextCatalogue& texts) {
    return CountedText(
        texts, NP_("too short to hold a code (%s bytes)", "too short to hold a code (%s bytes)"),
        size);
}

// Where the code lies, said only when the header put it elsewhere than the usual layout does.
std::string AtOffset(const std::optional<std::uint64_t>& offset, const TTextCatalogue& texts) {
    if (!offset || *offset == HandlerCodeOffset) {
        return {};
    }
    return FormatText(texts.Text(" (at offset %s)"), {std::to_string(*offset)});
}

// "What: the error", in the user's language.
std::string WithError(const TTextCatalogue& texts, const char* what, const TFileError& error,
                      const TErrorWording& wording) {
    return FormatText(texts.Text(what), {WordedError(error, wording, texts)});
}

} // namespace

std::string WordedError(const TFileError& error, const TErrorWording& wording,
                        const TTextCatalogue& texts) {
    const std::string english = wording ? wording(error) : error.Message;
    // What the wording adds follows the message (the system's words, already in the user's
    // language): only the message is translated here.
    if (!english.starts_with(error.Message)) {
        return english;
    }
    return TranslatedErrorMessage(error, texts) + english.substr(error.Message.size());
}

std::string DescribeOutcome(const TFileOutcome& outcome, const TErrorWording& wording,
                            const TTextCatalogue& texts) {
    using enum TFileOutcomeKind;
    std::string what;
    switch (outcome.Kind) {
    case foRewritten:
        what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten) +
               AtOffset(outcome.CodeOffset, texts);
        break;
    case foAlreadyRight:
        what = DescribeCode(*outcome.CodeFound) + texts.Text(", already right") +
               AtOffset(outcome.CodeOffset, texts);
        break;
    case foNotValid:
        what = DescribeCode(*outcome.CodeFound) + texts.Text(", not a DIV3/div3 file") +
               AtOffset(outcome.CodeOffset, texts);
        break;
    case foTooShort:
        what = TooShort(*outcome.Size, texts) + texts.Text(", not a DIV3/div3 file");
        break;
    case foNotAvi:
        what = texts.Text(NotAvi);
        break;
    case foDamagedHeader:
        what = texts.Text(DamagedHeader);
        break;
    case foNoVideoStream:
        what = texts.Text(NoVideoStream);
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
        what = outcome.Error
                   ? WithError(texts, N_("read-only, skipped (cannot clear read-only: %s)"),
                               *outcome.Error, wording)
                   : texts.Text("read-only, skipped");
        break;
    case foDuplicate:
        what = FormatText(texts.Text("same file as %s, skipped"),
                          {PrintableText(*outcome.SameFileAs, texts.Charset())});
        break;
    case foStopped:
        what = WithError(texts, N_("stopped: %s"), *outcome.Error, wording);
        if (outcome.CodeWritten) {
            // Translators: the code's change, then why the run stopped ("stopped: ...").
            what =
                FormatText(texts.Text("%s, then %s"), {DescribeCode(*outcome.CodeFound) + " -> " +
                                                           DescribeCode(*outcome.CodeWritten) +
                                                           AtOffset(outcome.CodeOffset, texts),
                                                       what});
        }
        break;
    }
    return PrintableText(outcome.Path, texts.Charset()) + ": " + what;
}

std::vector<std::string> DescribeRestoreFailures(const TFileOutcome& outcome,
                                                 const TErrorWording& wording,
                                                 const TTextCatalogue& texts) {
    std::vector<std::string> lines;
    if (outcome.DateError) {
        lines.push_back(
            PrintableText(outcome.Path, texts.Charset()) + ": " +
            WithError(texts, N_("could not keep its date: %s"), *outcome.DateError, wording));
    }
    if (outcome.AttributeError) {
        lines.push_back(PrintableText(outcome.Path, texts.Charset()) + ": " +
                        WithError(texts, N_("could not be made read-only again: %s"),
                                  *outcome.AttributeError, wording));
    }
    return lines;
}

std::string DescribeReading(const std::string& path, const TCodeReading& reading,
                            const TErrorWording& wording, const TTextCatalogue& texts) {
    using enum TCodeReadingKind;
    std::string what;
    switch (reading.Kind) {
    case crCode:
        what = DescribeCode(*reading.Code) + AtOffset(reading.CodeOffset, texts);
        break;
    case crTooShort:
        what = TooShort(*reading.Size, texts);
        break;
    case crNotAvi:
        what = texts.Text(NotAvi);
        break;
    case crDamagedHeader:
        what = texts.Text(DamagedHeader);
        break;
    case crNoVideoStream:
        what = texts.Text(NoVideoStream);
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
    return PrintableText(path, texts.Charset()) + ": " + what;
}

std::string DescribeWalkProblem(const TWalkProblem& problem, const TErrorWording& wording,
                                const TTextCatalogue& texts) {
    using enum TWalkProblemKind;
    std::string what;
    switch (problem.Kind) {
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
    return PrintableText(problem.Path, texts.Charset()) + ": " + what;
}

} // namespace fourmend
