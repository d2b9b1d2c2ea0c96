// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

// The report's odd wordings ("1 files were processed correctly.", "no valid div3-files", "were
// of read-only", no space after the error start's first full stop, no line end after the
// read-only line) are how the report has always read, and its tests hold every byte of it: they
// are kept on purpose, not to be corrected.

namespace fourmend {

namespace {

std::string Count(std::int32_t value) {
    return std::to_string(value);
}

// The lines that count what was done, from the files processed to the read-only ones.
std::string CountLines(const TBatchTally& tally) {
    std::string text = Count(tally.Processed) + " files were processed correctly.\r\n";
    if (tally.AlreadyRight > 0) {
        text += Count(tally.AlreadyRight) + " files already had the right format.\r\n";
    }
    if (tally.NotOpened > 0) {
        text += Count(tally.NotOpened) + " files could not be opened.\r\n";
    }
    if (tally.NotValid > 0) {
        text += Count(tally.NotValid) + " files were no valid div3-files.\r\n";
    }
    if (tally.ReadOnlySkipped > 0) {
        text += Count(tally.ReadOnlySkipped) + " files were of read-only and " +
                "have not been processed.";
    }
    return text;
}

} // namespace

std::string BuildReport(const TBatchTally& tally, bool stoppedByError) {
    std::string text = stoppedByError ? ErrorStart : "";
    if (text.empty() && tally.CapturedBefore + tally.NewCompressedBefore > 0) {
        text += "Before processing there were " + Count(tally.CapturedBefore) + " 'captured' " +
                "files and " + Count(tally.NewCompressedBefore) + " 'new compressed' files.\r\n";
    }
    return text + CountLines(tally);
}

std::string BuildCancelledReport(const TBatchTally& tally, std::size_t filesLeft) {
    return "The run was cancelled; " + std::to_string(filesLeft) +
           " files were left as they were.\r\n" + CountLines(tally);
}

std::string WithRestoreFailures(std::string report, const TRestoreFailures& failures) {
    const auto addLine = [&report](std::int32_t count, const char* what) {
        if (count <= 0) {
            return;
        }
        if (!report.empty() && !report.ends_with("\r\n")) {
            report += "\r\n";
        }
        report += std::to_string(count) + what + "\r\n";
    };
    addLine(failures.Dates, " files could not keep their date.");
    addLine(failures.Attributes, " files could not be made read-only again.");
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
