// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowCommands.h"

#include "BatchRun.h"
#include "FileError.h"
#include "FileNames.h"
#include "JoinCheck.h"
#include "OutcomeText.h"
#include "PrintableText.h"
#include "Report.h"
#include "RunStopRequest.h"
#include "ShownNames.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace fourmend {

namespace {

// The caption of the report box's button that shows the details, on both windows.
constexpr const char* DetailsButtonCaption = N_("Show Details...");

// That button's caption as a sentence of the report names it ("see Show Details..."). A
// language that quotes the name keeps it on one line: its spaces become no-break spaces, so
// that a line never ends inside the quotation marks.
std::string DetailsButtonNamed(const TTextCatalogue& texts) {
    // Translators: a button's caption named in a sentence, in the quotation marks the language
    // puts around it (English puts none).
    const std::string format = texts.Text("%s");
    std::string caption = texts.Text(DetailsButtonCaption);
    if (format != "%s") {
        std::string joined;
        for (const char c : caption) {
            joined += c == ' ' ? std::string("\u00a0") : std::string(1, c);
        }
        caption = std::move(joined);
    }
    return FormatText(format, {caption});
}

// What the join check takes of the files the run dealt with.
std::vector<TJoinFile> JoinFilesOf(const std::vector<TFileOutcome>& outcomes) {
    std::vector<TJoinFile> files;
    files.reserve(outcomes.size());
    for (const auto& outcome : outcomes) {
        files.push_back({outcome.CodeFound, outcome.Format ? &*outcome.Format : nullptr});
    }
    return files;
}

// What the details add to a file's line when files differ: the format of a file compared, and in
// what it differs from the reference.
std::string FormatNote(const std::string& format, unsigned differences,
                       const TTextCatalogue& texts) {
    if (format.empty()) {
        return {};
    }
    std::string note = ListSeparator(texts) + format;
    if (differences != 0) {
        note += ListSeparator(texts) +
                FormatText(texts.Text("differs in %s"), {MismatchText(differences, texts)});
    }
    return note;
}

// Whether the details name files by their names alone: files chosen in one folder are told apart
// by their names, and the user knows the folder; a drop can mix folders, where only the full path
// tells two "part 1.avi" apart.
bool NamesAlone(const TRunResult& result) {
    const std::vector<TFileOutcome>& outcomes = result.Outcomes;
    const std::vector<TWalkProblem>& problems = result.WalkProblems;
    const std::string_view firstFolder =
        !outcomes.empty() ? FolderOf(outcomes.front().Path)
                          : (!problems.empty() ? FolderOf(problems.front().Path) : "");
    return std::all_of(
               outcomes.begin(), outcomes.end(),
               [&](const auto& outcome) { return FolderOf(outcome.Path) == firstFolder; }) &&
           std::all_of(problems.begin(), problems.end(),
                       [&](const auto& problem) { return FolderOf(problem.Path) == firstFolder; });
}

// The paragraph after the report when files may not join, naming the reference file as the
// details do.
std::string JoinWarningOf(const TRunResult& result, const TTextCatalogue& texts) {
    const TJoinCheck check = CheckJoin(JoinFilesOf(result.Outcomes));
    if (!check.Reference) {
        return {};
    }
    const std::string_view path = result.Outcomes[*check.Reference].Path;
    return JoinWarning(check, PrintableText(NamesAlone(result) ? FileNameOf(path) : path),
                       DetailsButtonNamed(texts), texts);
}

// The report's line when the search of the selection's folders could not look in every part of
// them, in the language of `texts`. The report counts files only; the details say which folders.
std::string WithFoldersNotLookedIn(std::string report, const std::vector<TWalkProblem>& problems,
                                   const TTextCatalogue& texts) {
    const bool missed = std::any_of(problems.begin(), problems.end(), [](const auto& problem) {
        return problem.Kind != TWalkProblemKind::wpLinkSkipped;
    });
    if (!missed) {
        return report;
    }
    if (!report.empty() && !report.ends_with("\r\n")) {
        report += "\r\n";
    }
    return report +
           FormatText(texts.Text("Not every folder could be looked in: see %s"),
                      {DetailsButtonNamed(texts)}) +
           "\r\n";
}

} // namespace

std::vector<std::string> AgreeingPieces(const std::vector<TFileOutcome>& outcomes) {
    if (!CheckJoin(JoinFilesOf(outcomes)).Mismatches.empty()) {
        return {};
    }
    std::vector<std::string> pieces;
    for (const TFileOutcome& outcome : outcomes) {
        const bool kept = outcome.Kind == TFileOutcomeKind::foRewritten ||
                          outcome.Kind == TFileOutcomeKind::foAlreadyRight ||
                          outcome.Kind == TFileOutcomeKind::foReadOnlySkipped;
        const std::optional<THandlerCode>& code =
            outcome.CodeWritten ? outcome.CodeWritten : outcome.CodeFound;
        if (kept && outcome.Format && code &&
            (SameCode(*code, CapturedCode) || SameCode(*code, NewCompressedCode))) {
            pieces.emplace_back(outcome.Path);
        }
    }
    if (pieces.size() < 2) {
        return {};
    }
    return pieces;
}

TDetailsTexts DetailsTexts(const TRunResult& result, const TErrorWording& wording,
                           const TTextCatalogue& texts) {
    const std::vector<TFileOutcome>& outcomes = result.Outcomes;
    const std::vector<TWalkProblem>& problems = result.WalkProblems;
    const bool oneFolder = NamesAlone(result);
    // Formats are given only when files differ, so that the details of a set that will join read
    // as they always have.
    const std::vector<TJoinFile> joinFiles = JoinFilesOf(outcomes);
    const TJoinCheck join = CheckJoin(joinFiles);
    std::vector<std::string> formats;
    std::vector<unsigned> differences;
    if (!join.Mismatches.empty()) {
        formats = DescribeComparedFormats(joinFiles, texts);
        differences.resize(outcomes.size());
        for (const auto& mismatch : join.Mismatches) {
            differences[mismatch.Index] = mismatch.Differences;
        }
    }
    TDetailsTexts details;
    // Adds a line to both texts: `whole` names the files whole, `shown`, when there is one, with
    // a name shortened.
    const auto addLine = [&details](const std::string& whole, const std::string* shown) {
        if (!details.Whole.empty() || !details.Shown.empty()) {
            details.Whole += "\r\n";
            details.Shown += "\r\n";
        }
        details.Whole += whole;
        details.Shown += shown != nullptr ? *shown : whole;
    };
    // A name as the line shows it: without the folder when all are in one.
    const auto wholeName = [oneFolder](std::string_view path) {
        return oneFolder ? FileNameOf(path) : path;
    };
    // The same, shortened in its middle where it is too long for the outcome after it to show
    // without scrolling.
    const auto shownName = [&wholeName, &texts](std::string_view path) {
        return ShortenedName(wholeName(path), texts.Charset());
    };
    // The problems come in the order the search met them, each after the files found before it.
    std::size_t nextProblem = 0;
    const auto addProblemsBefore = [&](std::size_t files) {
        for (; nextProblem < problems.size() && problems[nextProblem].FilesBefore <= files;
             ++nextProblem) {
            const TWalkProblem& problem = problems[nextProblem];
            TWalkProblem named = problem;
            const std::string shown = shownName(problem.Path);
            named.Path = wholeName(problem.Path);
            const std::string whole = DescribeWalkProblem(named, wording, texts);
            if (shown == named.Path) {
                addLine(whole, nullptr);
                continue;
            }
            named.Path = shown;
            const std::string shownLine = DescribeWalkProblem(named, wording, texts);
            addLine(whole, &shownLine);
        }
    };
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        addProblemsBefore(i);
        const std::string note =
            formats.empty() ? std::string() : FormatNote(formats[i], differences[i], texts);
        // The outcome names what it is given; the shown names live as long as its line is made.
        TFileOutcome named = outcomes[i];
        named.Path = wholeName(named.Path);
        // The earlier name of a repeat is one of the selection's, so in the same folder.
        if (named.SameFileAs) {
            named.SameFileAs = wholeName(*named.SameFileAs);
        }
        const std::string whole = DescribeOutcome(named, wording, texts) + note;
        const std::string path = shownName(outcomes[i].Path);
        const std::string sameFileAs =
            named.SameFileAs ? shownName(*outcomes[i].SameFileAs) : std::string();
        if (path == named.Path && (!named.SameFileAs || sameFileAs == *named.SameFileAs)) {
            addLine(whole, nullptr);
            continue;
        }
        named.Path = path;
        if (named.SameFileAs) {
            named.SameFileAs = sameFileAs;
        }
        const std::string shown = DescribeOutcome(named, wording, texts) + note;
        addLine(whole, &shown);
    }
    // Those met after the last file dealt with, also when the run stopped before the rest.
    addProblemsBefore(static_cast<std::size_t>(-1));
    return details;
}

std::string DetailsText(const TRunResult& result, const TErrorWording& wording,
                        const TTextCatalogue& texts) {
    return DetailsTexts(result, wording, texts).Shown;
}

void TWindowCommands::ConfirmSelection(const std::vector<std::string>& paths) {
    ConfirmSelection(FindFiles(paths, {}).Found);
}

TFoundFiles TWindowCommands::FindFiles(const std::vector<std::string>& named,
                                       const TSearchWatch& watch) const {
    TFoundFiles found;
    const TRunStopRequest stop(watch.Interruption, watch.Cancel);
    try {
        found.Found = ExpandFolders(named, {.Services = Services,
                                            .Interruption = &stop,
                                            .OnFilesFound = watch.OnFilesFound,
                                            .Jobs = Jobs});
    } catch (const EInterrupted& interrupted) {
        found.Found = {};
        if (stop.Cancelled()) {
            found.Cancelled = true;
        } else {
            found.InterruptedBy = interrupted.Signal;
        }
    }
    return found;
}

void TWindowCommands::ConfirmSelection(TExpandedSelection found) {
    Chosen = std::move(found);
    FileDates.CaptureDates(Services, Chosen.Selection.Paths, Jobs);
}

void TWindowCommands::JoinSelection(TExpandedSelection found) {
    TFileSelection& selection = Chosen.Selection;
    const std::size_t before = selection.Paths.size();
    // Identities are kept for every file or for none.
    if (!found.Selection.Identities.empty() || !selection.Identities.empty()) {
        selection.Identities.resize(before);
        found.Selection.Identities.resize(found.Selection.Paths.size());
    }
    selection.Paths.insert(selection.Paths.end(),
                           std::make_move_iterator(found.Selection.Paths.begin()),
                           std::make_move_iterator(found.Selection.Paths.end()));
    selection.Identities.insert(selection.Identities.end(), found.Selection.Identities.begin(),
                                found.Selection.Identities.end());
    for (TWalkProblem& problem : found.Problems) {
        problem.FilesBefore += before;
        Chosen.Problems.push_back(std::move(problem));
    }
    FileDates.CaptureDates(Services, selection.Paths, Jobs);
}

TRunResult TWindowCommands::Run(const TRunOptions& options, const TRunWatch& watch) const {
    TRunResult result;
    TBatchTally tally;
    const TRunStopRequest stop(watch.Interruption, watch.Cancel);
    TBatchContext context{Services, options, FileDates, tally};
    context.Interruption = &stop;
    context.OnFileStarting = watch.OnFileStarting;
    context.OnOutcome = [&](const TFileOutcome& outcome) { result.Outcomes.push_back(outcome); };
    try {
        RunBatch(Chosen.Selection, context);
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
            ? BuildCancelledReport(tally, Selection().size() - result.Outcomes.size(), Texts)
            : BuildReport(tally,
                          result.ErrorBoxText.has_value() || result.InterruptedBy.has_value(),
                          Texts);
    result.WalkProblems = Chosen.Problems;
    result.Report = WithJoinWarning(
        WithFoldersNotLookedIn(WithRestoreFailures(report, context.RestoreFailures, Texts),
                               Chosen.Problems, Texts),
        JoinWarningOf(result, Texts));
    TDetailsTexts details = DetailsTexts(result, Wording, Texts);
    result.Details = std::move(details.Shown);
    result.WholeDetails = std::move(details.Whole);
    // Only a run that finished has looked at the whole set.
    if (!result.Cancelled && !result.InterruptedBy && !result.ErrorBoxText) {
        result.PiecesToJoin = AgreeingPieces(result.Outcomes);
    }
    result.JoinCode = TargetCode(options.Mode);
    return result;
}

} // namespace fourmend
