// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

#include <cstdint>

// The report's odd wordings ("1 files were processed correctly.", "no valid div3-files", "were
// of read-only", no space after the error start's first full stop, no line end after the
// read-only line) are how the report has always read, and its tests hold every byte of it: they
// are kept on purpose, not to be corrected.

namespace fourmend {

namespace {

// A report line: the count put into the text in the user's language (English words these the
// same for every count).
std::string CountLine(const TTextCatalogue& texts, const TPluralText& text, std::int64_t count) {
    return CountedText(texts, text, static_cast<std::uint64_t>(count));
}

// A line that counts one kind of file: shown always, or only when its count is above zero; the
// last line of the report has no line end.
struct TCountLine {
    std::int32_t TBatchTally::*Count;
    TPluralText Text;
    bool Always = false;
    bool LineEnd = true;
};

// The lines that count what was done, from the files processed to the read-only ones.
constexpr TCountLine CountLineTable[] = {
    {&TBatchTally::Processed,
     NP_("%s files were processed correctly.", "%s files were processed correctly."), true},
    {&TBatchTally::AlreadyRight,
     NP_("%s files already had the right format.", "%s files already had the right format.")},
    {&TBatchTally::NotOpened,
     NP_("%s files could not be opened.", "%s files could not be opened.")},
    {&TBatchTally::NotValid,
     NP_("%s files were no valid div3-files.", "%s files were no valid div3-files.")},
    {&TBatchTally::ReadOnlySkipped,
     NP_("%s files were of read-only and have not been processed.",
         "%s files were of read-only and have not been processed."),
     false, false},
};

std::string CountLines(const TBatchTally& tally, const TTextCatalogue& texts) {
    std::string text;
    for (const TCountLine& line : CountLineTable) {
        const std::int32_t count = tally.*line.Count;
        if (line.Always || count > 0) {
            text += CountLine(texts, line.Text, count) + (line.LineEnd ? "\r\n" : "");
        }
    }
    return text;
}

} // namespace

std::string BuildReport(const TBatchTally& tally, bool stoppedByError,
                        const TTextCatalogue& texts) {
    std::string text = stoppedByError ? texts.Text(ErrorStart) + "\r\n" : "";
    if (text.empty() && tally.CapturedBefore + tally.NewCompressedBefore > 0) {
        // Translators: the first number counts the 'captured' files, the second the 'new
        // compressed' ones.
        text += FormatText(texts.Text("Before processing there were %s 'captured' files and %s "
                                      "'new compressed' files."),
                           {std::to_string(tally.CapturedBefore),
                            std::to_string(tally.NewCompressedBefore)}) +
                "\r\n";
    }
    return text + CountLines(tally, texts);
}

std::string BuildCancelledReport(const TBatchTally& tally, std::size_t filesLeft,
                                 const TTextCatalogue& texts) {
    return CountedText(texts,
                       NP_("The run was cancelled; %s files were left as they were.",
                           "The run was cancelled; %s files were left as they were."),
                       filesLeft) +
           "\r\n" + CountLines(tally, texts);
}

std::string WithRestoreFailures(std::string report, const TRestoreFailures& failures,
                                const TTextCatalogue& texts) {
    const auto addLine = [&report, &texts](std::int32_t count, const TPluralText& what) {
        if (count <= 0) {
            return;
        }
        if (!report.empty() && !report.ends_with("\r\n")) {
            report += "\r\n";
        }
        report += CountLine(texts, what, count) + "\r\n";
    };
    addLine(failures.Dates,
            NP_("%s files could not keep their date.", "%s files could not keep their date."));
    addLine(failures.Attributes, NP_("%s files could not be made read-only again.",
                                     "%s files could not be made read-only again."));
    return report;
}

std::string WithJoinWarning(std::string report, const std::string& warning) {
    if (warning.empty()) {
        return report;
    }
    if (!report.empty() && !report.ends_with("\r\n")) {
        report += "\r\n";
    }
    return report + "\r\n" + warning + "\r\n";
}

} // namespace fourmend
