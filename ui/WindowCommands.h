// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileDates.h"
#include "FileOutcome.h"
#include "FileServices.h"
#include "FolderWalk.h"
#include "HandlerCode.h"
#include "Interruption.h"
#include "OutcomeText.h"
#include "RunOptions.h"
#include "SystemErrorWords.h"
#include "TextCatalogue.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace fourmend {

// What one run of the window's run command produced, for the window to show.
struct TRunResult {
    // The report box's text, headed by the error start when an error or an interruption stopped
    // the run, and followed by lines on dates and attributes that could not be given back, and
    // by a paragraph when the files dealt with differ in what an editor compares to join them.
    std::string Report;
    // The error box's text, with its full stop, when an error stopped the run.
    std::optional<std::string> ErrorBoxText;
    // The signal that stopped the run between two files; the program is to end then.
    std::optional<int> InterruptedBy;
    // Whether the user cancelled the run, which then stopped between two files.
    bool Cancelled = false;
    // One entry per file dealt with, in the selection's order. Their names are views of the
    // selection's: they hold until the selection changes.
    std::vector<TFileOutcome> Outcomes;
    // What the search of the selection's folders could not look in, or skipped as a link.
    std::vector<TWalkProblem> WalkProblems;
    // DetailsText of the outcomes, composed where the run worked, so that the window's thread
    // does not spend a second on 100,000 lines.
    std::string Details;
    // The same lines with every name whole, as a copy of the details holds them.
    std::string WholeDetails;
    // The set the report box offers to join, when the run finished and at least two files carry
    // DIV3 or div3 afterwards, all of one format (AgreeingPieces): their paths, in the
    // selection's order; empty otherwise.
    std::vector<std::string> PiecesToJoin;
    // The code the run made the files carry, which the joined file carries too.
    THandlerCode JoinCode = CapturedCode;
};

// The files of a finished run that carry DIV3 or div3 afterwards, in the run's order, when there
// are at least two and the join check finds that their formats agree; none otherwise. A file left
// alone as read-only joins with the code it has; a repeat, a file whose name reached another file
// and a file whose header gave no format do not join.
std::vector<std::string> AgreeingPieces(const std::vector<TFileOutcome>& outcomes);

// What the run did with each file it dealt with, one line per file in the selection's order, in
// the command line's words ("b.avi: div3 -> DIV3"); a stopped run ends with the line of the file
// it stopped at. Lines are joined by "\r\n", with none after the last; names are the platform's
// bytes. A file is named by its name alone when all listed files lie in one folder, and by its
// full path otherwise; a name longer than LongestDetailsName characters loses its middle
// (ShortenedName), so that what follows it shows without scrolling. A bare error number comes with
// the system's own words where `wording` adds them, as in the command line's lines. When the files
// differ in what an editor compares to join them, each line of a file whose header was read ends
// with its format, and the line of a file that differs from the first with what differs. What the
// search of the selection's folders could not look in, or skipped as a link, has a line among them
// where the search met it. The lines are in the language of `texts`.
std::string DetailsText(const TRunResult& result, const TErrorWording& wording = {},
                        const TTextCatalogue& texts = TEnglishTexts());

// The details of a run as the report box shows them and as a copy of them holds.
struct TDetailsTexts {
    // DetailsText.
    std::string Shown;
    // The same lines, but with every name whole where Shown cuts out its middle: the lines as a
    // user pastes them, to find the files by.
    std::string Whole;
};

// Both texts of the details, composed in one pass over the outcomes.
TDetailsTexts DetailsTexts(const TRunResult& result, const TErrorWording& wording = {},
                           const TTextCatalogue& texts = TEnglishTexts());

// How a window follows a run and stops it. Both stops are asked for between files only, so that
// the file at hand is finished, with its date and attribute back, before the run stops.
struct TRunWatch {
    // A request to end the program (a signal); none means nothing outside stops the run.
    const TInterruption* Interruption = nullptr;
    // The user's Cancel.
    std::stop_token Cancel;
    // Told the place in the selection of each file before the run deals with it.
    std::function<void(std::size_t)> OnFileStarting;
};

// How a window follows the search of a selection's folders and stops it.
struct TSearchWatch {
    // A request to end the program (a signal); none means nothing outside stops the search.
    const TInterruption* Interruption = nullptr;
    // The user's Cancel.
    std::stop_token Cancel;
    // Told how many files were found so far, after each batch of a folder's entries.
    std::function<void(std::size_t)> OnFilesFound;
};

// What the items a window was given stand for, or why the search of their folders stopped.
struct TFoundFiles {
    TExpandedSelection Found;
    // The user's Cancel stopped the search; Found is to be thrown away.
    bool Cancelled = false;
    // A request to end the program stopped the search; Found is to be thrown away.
    std::optional<int> InterruptedBy;
};

// What every window does behind its buttons, free of any toolkit: it keeps the selection and its
// date store, and runs the batch over them. The window session owns one; the window only shows
// what it returns.
class TWindowCommands {
public:
    // What it composes is in the language of `texts`. `wording` is how file errors read in the
    // details: by default as the command line has them, a bare error number with the system's own
    // words, in UTF-8 as every text of the window.
    TWindowCommands(TFileServices& services, const TTextCatalogue& texts,
                    TErrorWording wording = FileErrorInUtf8SystemWords)
        : Services(services), Texts(texts), Wording(std::move(wording)) {}

    // Makes `paths` (the platform's bytes, in the order chosen) the selection and notes their
    // dates, as a confirmed open-file dialog or a drop does; a folder among them stands for the
    // AVI files below it.
    // How many folders are listed and dates noted at once: DefaultJobs unless set.
    void SetJobs(std::size_t jobs) { Jobs = jobs; }
    void ConfirmSelection(const std::vector<std::string>& paths);
    // What `named` stands for: each folder among them the AVI files below it, found in a walk
    // that stops once `watch` asks it to. Reads nothing of the selection, so that it may work on
    // a thread of its own while the window leaves the selection alone.
    TFoundFiles FindFiles(const std::vector<std::string>& named, const TSearchWatch& watch) const;
    // Makes `found` the selection and notes the dates of its files.
    void ConfirmSelection(TExpandedSelection found);
    // Adds `found` to the selection and notes the dates of the whole selection anew.
    void JoinSelection(TExpandedSelection found);
    // Empties the selection, as opening the dialog does; the date store keeps its entries.
    void ClearSelection() { Chosen = {}; }

    // Runs the batch over the selection and composes what the window shows afterwards. The run
    // stops between two files once `watch` asks it to. Reads the selection and the date store
    // only, so that it may work on a thread of its own while the window leaves both alone.
    TRunResult Run(const TRunOptions& options, const TRunWatch& watch = {}) const;

    const std::vector<std::string>& Selection() const { return Chosen.Selection.Paths; }
    // What the search of the selection's folders could not look in, which the run reports.
    const std::vector<TWalkProblem>& WalkProblems() const { return Chosen.Problems; }
    const TFileDates& Dates() const { return FileDates; }

private:
    TFileServices& Services;
    const TTextCatalogue& Texts;
    TErrorWording Wording;
    // The files of the selection, each found in a folder with the file the walk saw.
    TExpandedSelection Chosen;
    std::size_t Jobs = DefaultJobs;
    TFileDates FileDates;
};

} // namespace fourmend
