// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileDates.h"
#include "FileOutcome.h"
#include "FileServices.h"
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
    // DetailsText of the outcomes, composed where the run worked, so that the window's thread
    // does not spend a second on 100,000 lines.
    std::string Details;
};

// What the run did with each file it dealt with, one line per file in the selection's order, in
// the command line's words ("b.avi: div3 -> DIV3"); a stopped run ends with the line of the file
// it stopped at. Lines are joined by "\r\n", with none after the last; names are the platform's
// bytes. A file is named by its name alone when all listed files lie in one folder, and by its
// full path otherwise. A bare error number comes with the system's own words where `wording`
// adds them, as in the command line's lines. When the files differ in what an editor compares to
// join them, each line of a file whose header was read ends with its format, and the line of a
// file that differs from the first with what differs. The lines are in the language of `texts`.
std::string DetailsText(const TRunResult& result, const TErrorWording& wording = {},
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

// What every window does behind its buttons, free of any toolkit: it keeps the selection and its
// date store, and runs the batch over them. The window session owns one; the window only shows
// what it returns.
class TWindowCommands {
public:
    // What it composes is in the language of `texts`. `wording` is how file errors read in the
    // details: by default as the command line has them, a bare error number with the system's own
    // words.
    TWindowCommands(TFileServices& services, const TTextCatalogue& texts,
                    TErrorWording wording = FileErrorInSystemWords)
        : Services(services), Texts(texts), Wording(std::move(wording)) {}

    // Makes `paths` (the platform's bytes, in the order chosen) the selection and notes their
    // dates, as a confirmed open-file dialog or a drop does.
    void ConfirmSelection(std::vector<std::string> paths);
    // Empties the selection, as opening the dialog does; the date store keeps its entries.
    void ClearSelection() { Files.clear(); }

    // Runs the batch over the selection and composes what the window shows afterwards. The run
    // stops between two files once `watch` asks it to. Reads the selection and the date store
    // only, so that it may work on a thread of its own while the window leaves both alone.
    TRunResult Run(const TRunOptions& options, const TRunWatch& watch = {}) const;

    const std::vector<std::string>& Selection() const { return Files; }
    const TFileDates& Dates() const { return FileDates; }

private:
    TFileServices& Services;
    const TTextCatalogue& Texts;
    TErrorWording Wording;
    std::vector<std::string> Files;
    TFileDates FileDates;
};

} // namespace fourmend
