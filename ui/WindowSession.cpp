// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSession.h"

#include "AboutText.h"
#include "FileNames.h"
#include "ProgramInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace fourmend {

namespace {

// Marks the session busy and the window as taking no input while a command works, however the
// command ends.
class TBusyCommand {
public:
    TBusyCommand(TWindowToolkit& toolkit, bool& busy) : Toolkit(toolkit), Busy(busy) {
        Busy = true;
        Toolkit.SetBusy(true);
    }
    TBusyCommand(const TBusyCommand&) = delete;
    TBusyCommand& operator=(const TBusyCommand&) = delete;
    ~TBusyCommand() {
        Toolkit.SetBusy(false);
        Busy = false;
    }

private:
    TWindowToolkit& Toolkit;
    bool& Busy;
};

} // namespace

std::string FileCountText(const TRunProgress& progress, const TTextCatalogue& texts) {
    if (progress.JoinedBytes) {
        // Translators: the progress box while the pieces are joined into one file: the piece
        // being copied, and how many there are.
        return FormatText(texts.Text("Joining piece %s of %s"),
                          {std::to_string(progress.Number), std::to_string(progress.Count)});
    }
    if (const auto found = progress.FilesFound) {
        return FormatText(texts.Plural("Looking in folders... %s file found",
                                       "Looking in folders... %s files found", *found),
                          {std::to_string(*found)});
    }
    return FormatText(texts.Text("File %s of %s"),
                      {std::to_string(progress.Number), std::to_string(progress.Count)});
}

namespace {

// The share done, cut down to a whole `of`: the files done, not the one at hand, or a join's
// bytes written; none while folders are looked in.
std::optional<std::uint64_t> ShareDone(const TRunProgress& progress, std::uint64_t of) {
    if (const auto& bytes = progress.JoinedBytes) {
        if (bytes->Total == 0) {
            return std::nullopt;
        }
        std::uint64_t done = std::min(bytes->Done, bytes->Total);
        std::uint64_t total = bytes->Total;
        // Counts too large to be multiplied lose their lowest bits, which no bar shows anyway.
        while (total > std::numeric_limits<std::uint64_t>::max() / of) {
            done >>= 1;
            total >>= 1;
        }
        return done * of / total;
    }
    if (progress.FilesFound || progress.Count == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(progress.Number - 1) * of / progress.Count;
}

} // namespace

int ProgressBarValue(const TRunProgress& progress) {
    return static_cast<int>(ShareDone(progress, ProgressBarRange).value_or(0));
}

std::string PercentText(const TRunProgress& progress, const TTextCatalogue& texts) {
    const std::optional<std::uint64_t> percent = ShareDone(progress, 100);
    if (!percent) {
        return {};
    }
    // Translators: the share of the files done, shown beside the progress bar ("67%"); German
    // and French put a no-break space before the percent sign.
    return FormatText(texts.Text("%s%%"), {std::to_string(*percent)});
}

std::string WindowTitle(std::size_t waitingFiles, const TTextCatalogue& texts) {
    if (waitingFiles == 0) {
        return ProgramName;
    }
    // What waits comes first, as a document's name does before its program's: a title bar as
    // narrow as this window's shows only its beginning.
    return FormatText(texts.Plural("Next: %s file - %s", "Next: %s files - %s", waitingFiles),
                      {std::to_string(waitingFiles), ProgramName});
}

TWindowSession::TWindowSession(TWindowToolkit& toolkit, TWindowForm& form, TFileServices& services,
                               TInterruptionWatch watchInterruptions, TJoinCalls join)
    : Toolkit(toolkit), Form(form), Services(services), Commands(services, toolkit.Texts()),
      WatchInterruptions(std::move(watchInterruptions)), Join(std::move(join)) {}

TRunOptions TWindowSession::OptionsFromWindow() const {
    return TRunOptions{
        .Mode = Form.IsChecked(TOptionControl::RadioButton1) ? TConversionMode::cmCaptured
                                                             : TConversionMode::cmNewCompressed,
        .KeepFileDate = Form.IsChecked(TOptionControl::CheckBox1),
        .ProcessReadOnly = Form.IsChecked(TOptionControl::CheckBox2),
        .Jobs = Jobs,
    };
}

void TWindowSession::Button1Click() {
    Commands.ClearSelection();
    SelectionRun = false;
    std::optional<std::vector<std::string>> chosen;
    ShowBox([this, &chosen] { chosen = Form.ExecuteOpenDialog(); });
    if (chosen) {
        ConfirmSelection(std::move(*chosen));
    } else {
        Form.EnableRunButton(false);
    }
    TakeWaitingFiles();
}

void TWindowSession::ConfirmSelection(std::vector<std::string> paths) {
    if (Noting) {
        Joining.insert(Joining.end(), std::make_move_iterator(paths.begin()),
                       std::make_move_iterator(paths.end()));
        return;
    }
    // A run reads the selection on its own thread.
    if (Busy) {
        return;
    }
    NoteSelection(std::move(paths), false);
}

bool TWindowSession::TakesDrops() const {
    return !CloseAfterWork && !BoxOpen && (!Busy || Noting);
}

bool TWindowSession::FilesDropped(std::vector<std::string> paths) {
    if (!TakesDrops()) {
        return false;
    }
    ConfirmSelection(std::move(paths));
    return true;
}

bool TWindowSession::AddToSelection(std::vector<std::string> paths) {
    if (CloseAfterWork) {
        return false;
    }
    if (Noting) {
        ConfirmSelection(std::move(paths));
        return true;
    }
    // A run reads the selection on its own thread, and a box over the window, such as the open
    // dialog, may be about to replace it.
    if (Busy || BoxOpen) {
        Waiting.insert(Waiting.end(), std::make_move_iterator(paths.begin()),
                       std::make_move_iterator(paths.end()));
        Toolkit.ShowTitle(WindowTitle(Waiting.size(), Toolkit.Texts()));
        return true;
    }
    // A set that has been run is done with; files that come now are the next set.
    NoteSelection(std::move(paths), !SelectionRun);
    return true;
}

void TWindowSession::TakeWaitingFiles() {
    if (Waiting.empty() || CloseAfterWork) {
        return;
    }
    std::vector<std::string> paths = std::move(Waiting);
    Waiting.clear();
    Toolkit.ShowTitle(WindowTitle(0, Toolkit.Texts()));
    AddToSelection(std::move(paths));
}

void TWindowSession::ShowBox(const std::function<void()>& show) {
    struct TBoxOpen {
        bool& Open;
        bool Before = Open;
        ~TBoxOpen() { Open = Before; }
    } open{BoxOpen};
    BoxOpen = true;
    show();
}

void TWindowSession::NoteSelection(std::vector<std::string> paths, bool join) {
    SelectionRun = false;
    TSelectionEnd end;
    {
        const TBusyCommand busy(Toolkit, Busy);
        Noting = true;
        for (;;) {
            // Looking in folders and noting the dates of 100,000 files, or of files on a network
            // share, takes seconds; the window's events go on meanwhile, and it leaves the
            // selection alone until they are done. Files handed over meanwhile wait, and join
            // the selection then.
            end = SelectInBackground(std::move(paths), join);
            if (end.Cancelled || end.InterruptedBy || Joining.empty()) {
                break;
            }
            paths = std::move(Joining);
            Joining.clear();
            join = true;
        }
        Joining.clear();
        Noting = false;
        const bool made = !end.Cancelled && !end.InterruptedBy;
        if (!made) {
            Commands.ClearSelection();
        }
        Form.EnableRunButton(made);
    }
    if (end.InterruptedBy && !CloseAfterWork) {
        // The program was told to end, typically because the desktop logs out.
        Toolkit.Close();
        return;
    }
    CloseIfAsked();
}

TSelectionEnd TWindowSession::SelectInBackground(std::vector<std::string> paths, bool join) {
    // A request to end the program stops a search of folders, as it stops a run; once the
    // search is over, one ends the program at once again.
    std::unique_ptr<TInterruption> watch = WatchInterruptions ? WatchInterruptions() : nullptr;
    bool searched = false;
    bool finished = false;
    TBackgroundSelection selecting(
        Commands, std::move(paths), join, watch.get(),
        {.FilesFound = [this] { Toolkit.Post([this] { ShowSearchProgress(); }); },
         .Searched = [this, &searched] { Toolkit.Post([&searched] { searched = true; }); },
         .Finished = [this, &finished] { Toolkit.Post([&finished] { finished = true; }); }});
    ActiveSelection = &selecting;
    SearchBoxDue = false;
    SearchBoxShown = false;
    const unsigned number = ++RunNumber;
    Toolkit.BeginProgress([&selecting] { selecting.Cancel(); });
    Toolkit.After(ShowProgressAfter, [this, number] {
        if (ActiveSelection != nullptr && RunNumber == number) {
            SearchBoxDue = true;
            ShowSearchProgress();
        }
    });
    // A request to quit that comes meanwhile gives the selection up.
    WaitUntil(searched, [&selecting] { selecting.Cancel(); });
    std::optional<int> signal = watch ? watch->StopWatching() : std::nullopt;
    watch.reset();
    WaitUntil(finished, [&selecting] { selecting.Cancel(); });
    Toolkit.EndProgress();
    ActiveSelection = nullptr;
    TSelectionEnd end = selecting.TakeEnd();
    // A request that came after the search last looked is answered as one during the search.
    if (signal && !end.InterruptedBy) {
        end.InterruptedBy = signal;
    }
    return end;
}

void TWindowSession::ShowSearchProgress() {
    if (ActiveSelection == nullptr) {
        return;
    }
    const TRunProgress progress{.FilesFound = ActiveSelection->FilesFound()};
    if (SearchBoxShown) {
        Toolkit.ShowProgress(progress);
    } else if (SearchBoxDue && ActiveSelection->LookingInFolders()) {
        // Only a search of folders shows the box; noting the dates of the files found does not.
        SearchBoxShown = true;
        Toolkit.ShowProgressBox(progress);
    }
}

void TWindowSession::Button2Click() {
    TRunResult result;
    {
        const TBusyCommand busy(Toolkit, Busy);
        const std::unique_ptr<TInterruption> watch =
            WatchInterruptions ? WatchInterruptions() : nullptr;
        result = RunInBackground(watch.get());
        // A request that came after the run last looked is answered as one during the run: the
        // watch would otherwise take it away with it.
        if (watch && !result.InterruptedBy) {
            result.InterruptedBy = watch->StopWatching();
        }
    }
    SelectionRun = true;
    if (CloseAfterWork) {
        // The window was closed during the run, which then stopped after the file at hand.
        CloseIfAsked();
        return;
    }
    if (result.InterruptedBy) {
        // The file at hand is finished and has its date and attribute back. The program was told
        // to end, typically because the desktop logs out, so no box waits for an answer: closing
        // the one window ends it.
        Toolkit.Close();
        return;
    }
    // Only a set that agrees is offered to be joined, and only by a window that can join.
    const bool offerJoin = Join && !result.PiecesToJoin.empty();
    TReportAnswer answer = TReportAnswer::Close;
    ShowBox([this, &result, &answer, offerJoin] {
        answer = Toolkit.ShowReport(result.Report, result.Details, result.WholeDetails, offerJoin);
        if (result.ErrorBoxText) {
            Toolkit.ShowErrorBox(*result.ErrorBoxText);
        }
    });
    if (offerJoin && answer == TReportAnswer::Join &&
        !JoinSet(result.PiecesToJoin, result.JoinCode)) {
        return;
    }
    TakeWaitingFiles();
}

namespace {

// The names the join's report gives the pieces and the joined file: their names alone where all
// of them are in one folder, as the details name files, and their paths otherwise. The report
// prints them so that no name can pass for another.
struct TJoinNames {
    std::vector<std::string> Pieces;
    std::string Output;
};

TJoinNames JoinNamesOf(const std::vector<std::string>& pieces, const std::string& output) {
    const std::string_view folder = FolderOf(output);
    const bool oneFolder = std::all_of(pieces.begin(), pieces.end(), [folder](const auto& piece) {
        return FolderOf(piece) == folder;
    });
    const auto shown = [oneFolder](std::string_view path) {
        return std::string(oneFolder ? FileNameOf(path) : path);
    };
    TJoinNames names;
    for (const std::string& piece : pieces) {
        names.Pieces.push_back(shown(piece));
    }
    names.Output = shown(output);
    return names;
}

} // namespace

bool TWindowSession::JoinSet(const std::vector<std::string>& pieces, const THandlerCode& code) {
    std::optional<TJoinTarget> target;
    ShowBox([this, &target, &pieces] {
        target = Form.ExecuteSaveDialog(std::string(FolderOf(pieces.front())));
    });
    if (!target) {
        return true;
    }
    TJoinEnd end;
    {
        const TBusyCommand busy(Toolkit, Busy);
        const std::unique_ptr<TInterruption> watch =
            WatchInterruptions ? WatchInterruptions() : nullptr;
        end = JoinInBackground({.Pieces = pieces,
                                .Output = target->Path,
                                .Options = {.Code = code, .ReplaceOutput = target->Replace}},
                               watch.get());
        // A request that came after the join last looked is answered as one during the join.
        if (watch && !end.InterruptedBy) {
            end.InterruptedBy = watch->StopWatching();
        }
    }
    if (CloseAfterWork) {
        // The window was closed during the join, which then stopped and removed its file.
        CloseIfAsked();
        return false;
    }
    if (end.InterruptedBy) {
        // The program was told to end: no box waits for an answer.
        Toolkit.Close();
        return false;
    }
    const TJoinNames names = JoinNamesOf(pieces, target->Path);
    std::string report = Join.Report(end.Outcome, names.Pieces, names.Output, Toolkit.Texts());
    // The report's lines end as a terminal's do; in a box, a line end after the last would show
    // as an empty line.
    while (report.ends_with('\n') || report.ends_with('\r')) {
        report.pop_back();
    }
    // A join that did not make its file stopped for a reason the user is to read as an error;
    // a Cancel is the user's own.
    const bool failed = end.Outcome.Kind != TJoinOutcomeKind::joJoined && !end.Cancelled;
    ShowBox([this, &report, failed] {
        if (failed) {
            Toolkit.ShowErrorBox(report);
        } else {
            Toolkit.ShowMessage(report);
        }
    });
    return true;
}

TJoinEnd TWindowSession::JoinInBackground(TJoinTask task, const TInterruption* interruption) {
    bool finished = false;
    TBackgroundJoin joining(Join, Services, std::move(task), interruption, Toolkit.Texts(),
                            NoticesTo(finished));
    FollowUntilFinished(joining, finished);
    return joining.TakeEnd();
}

TRunResult TWindowSession::RunInBackground(const TInterruption* interruption) {
    bool finished = false;
    TBackgroundRun run(Commands, OptionsFromWindow(), interruption, NoticesTo(finished));
    FollowUntilFinished(run, finished);
    return run.TakeResult();
}

TRunNotices TWindowSession::NoticesTo(bool& finished) {
    // The work's thread posts to the window's thread; the window takes each notice in turn,
    // between its own events. Every notice is taken before the work's end is.
    return {.ProgressChanged =
                [this] {
                    Toolkit.Post([this] {
                        if (ActiveWork != nullptr) {
                            Toolkit.ShowProgress(ActiveWork->Progress());
                        }
                    });
                },
            .Finished = [this, &finished] { Toolkit.Post([&finished] { finished = true; }); }};
}

void TWindowSession::FollowUntilFinished(TBackgroundWork& work, const bool& finished) {
    ActiveWork = &work;
    const unsigned number = ++RunNumber;
    Toolkit.BeginProgress([&work] { work.Cancel(); });
    Toolkit.After(ShowProgressAfter, [this, number] {
        if (ActiveWork != nullptr && RunNumber == number) {
            Toolkit.ShowProgressBox(ActiveWork->Progress());
        }
    });
    // A request to quit that comes meanwhile stops the work: a run after the file at hand, a join
    // with its file removed.
    WaitUntil(finished, [&work] { work.Cancel(); });
    Toolkit.EndProgress();
    ActiveWork = nullptr;
}

void TWindowSession::WaitUntil(const bool& done, const std::function<void()>& onQuit) {
    while (!Toolkit.HandleEventsUntil([&done] { return done; })) {
        onQuit();
    }
}

bool TWindowSession::CloseRequested() {
    if (!Busy) {
        return true;
    }
    // The file at hand, or the dates being noted, are finished first; the command's end closes
    // the window then. A search of folders stops after the batch of entries at hand. A join stops
    // between two blocks and removes what it had written.
    if (ActiveWork != nullptr) {
        ActiveWork->Cancel();
    }
    if (ActiveSelection != nullptr) {
        ActiveSelection->StopSearch();
    }
    CloseAfterWork = true;
    return false;
}

void TWindowSession::CloseIfAsked() {
    // Once the command is no longer busy, so that the close is not put off again.
    if (CloseAfterWork) {
        CloseAfterWork = false;
        Toolkit.Close();
    }
}

void TWindowSession::SessionEnding() {
    // Nothing is at stake while a selection is made.
    if (ActiveSelection != nullptr) {
        ActiveSelection->StopSearch();
    }
    // A join leaves no half-made file behind.
    if (ActiveWork != nullptr) {
        ActiveWork->Cancel();
        ActiveWork->WaitForEnd();
    }
}

void TWindowSession::BitBtn1Click() {
    ShowBox([this] { Toolkit.ShowMessage(AboutText(Toolkit.Texts())); });
    TakeWaitingFiles();
}

} // namespace fourmend
