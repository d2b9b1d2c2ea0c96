// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutcomeText.h"

#include "PrintableText.h"

namespace fourmend {

namespace {

constexpr const char* NotAvi = "not an AVI file";
constexpr const char* DamagedHeader = "damaged AVI header";
constexpr const char* NoVideoStream = "AVI file without a video stream";

std::string TooShort(std::uint64_t size) {
    return "too short to hold a code (" + std::to_string(size) + " bytes)";
}

// Where the code lies, said only when the header put it elsewhere than the usual layout does.
std::string AtOffset(const std::optional<std::uint64_t>& offset) {
    if (!offset || *offset == HandlerCodeOffset) {
        return {};
    }
    return " (at offset " + std::to_string(*offset) + ")";
}

std::string Worded(const TFileError& error, const TErrorWording& wording) {
    return wording ? wording(error) : error.Message;
}

} // namespace

std::string DescribeOutcome(const TFileOutcome& outcome, const TErrorWording& wording) {
    using enum TFileOutcomeKind;
    std::string what;
    switch (outcome.Kind) {
    case foRewritten:
        what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten) +
               AtOffset(outcome.CodeOffset);
        break;
    case foAlreadyRight:
        what = DescribeCode(*outcome.CodeFound) + ", already right" + AtOffset(outcome.CodeOffset);
        break;
    case foNotValid:
        what = DescribeCode(*outcome.CodeFound) + ", not a DIV3/div3 file" +
               AtOffset(outcome.CodeOffset);
        break;
    case foTooShort:
        what = TooShort(*outcome.Size) + ", not a DIV3/div3 file";
        break;
    case foNotAvi:
        what = NotAvi;
        break;
    case foDamagedHeader:
        what = DamagedHeader;
        break;
    case foNoVideoStream:
        what = NoVideoStream;
        break;
    case foNotOpened:
        what = "cannot open: " + Worded(*outcome.Error, wording);
        break;
    case foNotRegularFile:
        what = "not a regular file, skipped";
        break;
    case foChanged:
        what = "changed while being processed";
        break;
    case foReadOnlySkipped:
        what = outcome.Error ? "read-only, skipped (cannot clear read-only: " +
                                   Worded(*outcome.Error, wording) + ")"
                             : "read-only, skipped";
        break;
    case foDuplicate:
        what = "same file as " + PrintableText(*outcome.SameFileAs) + ", skipped";
        break;
    case foStopped:
        what = "stopped: " + Worded(*outcome.Error, wording);
        if (outcome.CodeWritten) {
            what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten) +
                   AtOffset(outcome.CodeOffset) + ", then " + what;
        }
        break;
    }
    return PrintableText(outcome.Path) + ": " + what;
}

std::vector<std::string> DescribeRestoreFailures(const TFileOutcome& outcome,
                                                 const TErrorWording& wording) {
    std::vector<std::string> lines;
    if (outcome.DateError) {
        lines.push_back(PrintableText(outcome.Path) +
                        ": could not keep its date: " + Worded(*outcome.DateError, wording));
    }
    if (outcome.AttributeError) {
        lines.push_back(PrintableText(outcome.Path) + ": could not be made read-only again: " +
                        Worded(*outcome.AttributeError, wording));
    }
    return lines;
}

std::string DescribeReading(const std::string& path, const TCodeReading& reading,
                            const TErrorWording& wording) {
    using enum TCodeReadingKind;
    std::string what;
    switch (reading.Kind) {
    case crCode:
        what = DescribeCode(*reading.Code) + AtOffset(reading.CodeOffset);
        break;
    case crTooShort:
        what = TooShort(*reading.Size);
        break;
    case crNotAvi:
        what = NotAvi;
        break;
    case crDamagedHeader:
        what = DamagedHeader;
        break;
    case crNoVideoStream:
        what = NoVideoStream;
        break;
    case crNotRegularFile:
        what = "not a regular file";
        break;
    case crChanged:
        what = "changed while being read";
        break;
    case crNotOpened:
        what = "cannot open: " + Worded(*reading.Error, wording);
        break;
    case crFailed:
        what = "cannot read: " + Worded(*reading.Error, wording);
        break;
    }
    return PrintableText(path) + ": " + what;
}

std::string DescribeWalkProblem(const TWalkProblem& problem, const TErrorWording& wording) {
    using enum TWalkProblemKind;
    std::string what;
    switch (problem.Kind) {
    case wpFolderNotOpened:
    case wpEntryNotRead:
        what = "cannot open: " + Worded(*problem.Error, wording);
        break;
    case wpLinkSkipped:
        what = "link, not followed, skipped";
        break;
    case wpFolderChanged:
        what = "folder changed while being looked in, skipped";
        break;
    }
    return PrintableText(problem.Path) + ": " + what;
}

} // namespace fourmend
