// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowCommands.h"

#include "BatchRun.h"
#include "FileError.h"
#include "FileNames.h"
#include "JoinCheck.h"
#include "OutcomeText.h"
#include "Report.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace fourmend {

namespace {

// The caption of the report box's button that shows the details, on both windows.
constexpr const char* DetailsButtonCaption = N_("Show Details...");

// Stops a run for a signal, as the command line's runs stop, or for the user's Cancel, and notes
// which of the two it was. A signal wins, since the program is to end then.
class TRunStopRequest final : public TInterruption {
public:
    explicit TRunStopRequest(const TRunWatch& watch) : Watch(watch) {}

    std::optional<int> Requested() const override {
        if (Watch.Interruption) {
            if (const auto signal = Watch.Interruption->Requested()) {
                return signal;
            }
        }
        if (Watch.Cancel.stop_requested()) {
            CancelAnswered = true;
            return CancelledRun;
        }
        return std::nullopt;
    }

    // Whether the run stopped for the Cancel rather than for a signal.
    bool Cancelled() const { return CancelAnswered; }

private:
    // What the run is told for a Cancel: no signal's number, and never read, as Cancelled()
    // tells the two stops apart.
    static constexpr int CancelledRun = 0;

    const TRunWatch& Watch;
    mutable bool CancelAnswered = false;
};

// The check of the formats of the files the run dealt with.
TJoinCheck CheckJoinOf(const std::vector<TFileOutcome>& outcomes) {
    std::vector<const TMediaFormat*> formats;
    formats.reserve(outcomes.size());
    for (const auto& outcome : outcomes) {
        formats.push_back(outcome.Format ? &*outcome.Format : nullptr);
    }
    return CheckJoin(formats);
}

// What the details add to a file's line when files differ: its format, and in what it differs
// from the first.
std::string FormatNote(const TFileOutcome& outcome, unsigned differences,
                       const TTextCatalogue& texts) {
    if (!outcome.Format) {
        return {};
    }
    std::string note = "; " + DescribeFormat(*outcome.Format, texts);
    if (differences != 0) {
        note += "; " + FormatText(texts.Text("differs in %s"),
                                  {DifferencesText(differences, N_("and"), texts)});
    }
    return note;
}

} // namespace

std::string DetailsText(const TRunResult& result, const TErrorWording& wording,
                        const TTextCatalogue& texts) {
    const std::vector<TFileOutcome>& outcomes = result.Outcomes;
    // Files chosen in one folder are told apart by their names, and the user knows the folder;
    // a drop can mix folders, where only the full path tells two "part 1.avi" apart.
    const bool oneFolder = std::all_of(outcomes.begin(), outcomes.end(), [&](const auto& outcome) {
        return FolderOf(outcome.Path) == FolderOf(outcomes.front().Path);
    });
    // Formats are given only when files differ, so that the details of a set that will join read
    // as they always have.
    const TJoinCheck join = CheckJoinOf(outcomes);
    std::vector<unsigned> differences;
    if (!join.Mismatches.empty()) {
        differences.resize(outcomes.size());
        for (const auto& mismatch : join.Mismatches) {
            differences[mismatch.Index] = mismatch.Differences;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        TFileOutcome named = outcomes[i];
        if (oneFolder) {
            named.Path = FileNameOf(named.Path);
            // The earlier name of a repeat is one of the selection's, so in the same folder.
            if (named.SameFileAs) {
                named.SameFileAs = FileNameOf(*named.SameFileAs);
            }
        }
        if (i > 0) {
            text += "\r\n";
        }
        text += DescribeOutcome(named, wording, texts);
        if (!differences.empty()) {
            text += FormatNote(outcomes[i], differences[i], texts);
        }
    }
    return text;
}

void TWindowCommands::ConfirmSelection(std::vector<std::string> paths) {
    Files = std::move(paths);
    FileDates.CaptureDates(Services, Files);
}

TRunResult TWindowCommands::Run(const TRunOptions& options, const TRunWatch& watch) const {
    TRunResult result;
    TBatchTally tally;
    const TRunStopRequest stop(watch);
    TBatchContext context{Services, options, FileDates, tally};
    context.Interruption = &stop;
    context.OnFileStarting = watch.OnFileStarting;
    context.OnOutcome = [&](const TFileOutcome& outcome) { result.Outcomes.push_back(outcome); };
    try {
        RunBatch(Files, context);
    } catch (const EInterrupted& interrupted) {
        if (stop.Cancelled()) {
            result.Cancelled = true;
        } else {
            result.InterruptedBy = interrupted.Signal;
        }
    } catch (const EInOutError& error) {
        result.ErrorBoxText = WithFullStop(TranslatedErrorMessage(error.Error, Texts));
    } catch (const std::exception& error) {
        result.ErrorBoxText = WithFullStop(error.what());
    }
    const std::string report =
        result.Cancelled
            ? BuildCancelledReport(tally, Files.size() - result.Outcomes.size(), Texts)
            : BuildReport(tally,
                          result.ErrorBoxText.has_value() || result.InterruptedBy.has_value(),
                          Texts);
    result.Report = WithJoinWarning(
        WithRestoreFailures(report, context.RestoreFailures, Texts),
        JoinWarning(CheckJoinOf(result.Outcomes), Texts.Text(DetailsButtonCaption), Texts));
    result.Details = DetailsText(result, Wording, Texts);
    return result;
}

} // namespace fourmend
