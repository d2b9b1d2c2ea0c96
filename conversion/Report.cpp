// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

namespace fourmend {

std::string BuildReport(const TBatchTally& tally, bool stoppedByError) {
    std::string text = stoppedByError ? ErrorStart : "";
    const auto count = [](std::int32_t value) { return std::to_string(value); };

    if (text.empty() && tally.CapturedBefore + tally.NewCompressedBefore > 0) {
        text += "Before processing there were " + count(tally.CapturedBefore) + " 'captured' " +
                "files and " + count(tally.NewCompressedBefore) + " 'new compressed' files.\r\n";
    }
    text += count(tally.Processed) + " files were processed correctly.\r\n";
    if (tally.AlreadyRight > 0) {
        text += count(tally.AlreadyRight) + " files already had the right format.\r\n";
    }
    if (tally.NotOpened > 0) {
        text += count(tally.NotOpened) + " files could not be opened.\r\n";
    }
    if (tally.NotValid > 0) {
        text += count(tally.NotValid) + " files were no valid div3-files.\r\n";
    }
    if (tally.ReadOnlySkipped > 0) {
        text += count(tally.ReadOnlySkipped) + " files were of read-only and " +
                "have not been processed.";
    }
    return text;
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

} // namespace fourmend
