// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundJoin.h"
#include "BackgroundRun.h"
#include "BackgroundSelection.h"
#include "BackgroundWork.h"
#include "FileServices.h"
#include "Interruption.h"
#include "JoinCalls.h"
#include "RunOptions.h"
#include "TextCatalogue.h"
#include "WindowCommands.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// Watches for a request to end the program from outside, such as SIGTERM when the desktop logs
// out, for as long as the object it returns lives.
using TInterruptionWatch = std::function<std::unique_ptr<TInterruption>()>;

// The progress box's count line: "File N of M", or while folders are looked in "Looking in
// folders... N files found", or while a set is joined "Joining piece N of M", in the language of
// `texts`.
std::string FileCountText(const TRunProgress& progress, const TTextCatalogue& texts);
// The share of the selection's files done, or of a join's bytes written, as the progress box
// shows it beside its bar: "67%", the bar's value of its whole cut down to a whole percent, in
// the language of `texts`; empty while folders are looked in.
std::string PercentText(const TRunProgress& progress, const TTextCatalogue& texts);
// Where the progress box's bar stands, out of ProgressBarRange: the files done, or a join's bytes
// written, in a range that every toolkit's bar takes whatever the count of files or bytes.
inline constexpr int ProgressBarRange = 1000;
int ProgressBarValue(const TRunProgress& progress);
// The window's title, which says how many files handed over during a run wait to be the next
// selection: "Next: 3 files - Fourmend", in the language of `texts`.
std::string WindowTitle(std::size_t waitingFiles, const TTextCatalogue& texts);

// The caption of the report box's button that joins a set that agrees, on both windows, and the
// title of the save dialog it opens.
// Translators: the report box's button that joins the files into one file; its dots say that
// a dialog follows.
inline constexpr const char* JoinButtonCaption = N_("Join...");
inline constexpr const char* JoinDialogTitle = N_("Save the Joined File As");

// The controls whose state a run reads.
enum class TOptionControl { RadioButton1, CheckBox1, CheckBox2 };

// What closed the report box: OK (or Esc, or its close box), or Join..., which the box offers
// when the set agrees.
enum class TReportAnswer { Close, Join };

// The joined file's name the save dialog gave, and whether the user confirmed replacing a file
// of that name there: the dialog asks before it gives a name that is taken.
struct TJoinTarget {
    std::string Path;
    bool Replace = false;
};

// What a window's toolkit does for the session: everything else the session decides itself.
// All of it is called on the window's thread, except Post.
class TWindowToolkit {
public:
    virtual ~TWindowToolkit() = default;

    // The texts of the user's language, in which the session words what it shows.
    virtual const TTextCatalogue& Texts() const = 0;

    // Has `call` run on the window's thread, between its events; from any thread.
    virtual void Post(std::function<void()> call) = 0;
    // Handles the window's events until `done` holds, which is asked after each, or the window
    // is gone; false when the program was told to quit meanwhile. A toolkit that must pass the
    // quit on does so after a later wait has ended.
    virtual bool HandleEventsUntil(const std::function<bool()>& done) = 0;
    // Calls `call` once, `delay` from now, on the window's thread. Every request is kept: one made
    // while others wait neither replaces nor delays them, and they are called in the order they
    // are due.
    virtual void After(std::chrono::milliseconds delay, std::function<void()> call) = 0;

    // The window takes no input and shows the busy cursor while `busy`.
    virtual void SetBusy(bool busy) = 0;
    // Closes the window, which ends the program.
    virtual void Close() = 0;
    virtual void ShowTitle(const std::string& title) = 0;

    // A run has begun: `cancel` is what its progress box's Cancel does. The box shows only when
    // ShowProgressBox is called, and goes with EndProgress.
    virtual void BeginProgress(std::function<void()> cancel) = 0;
    virtual void ShowProgressBox(const TRunProgress& progress) = 0;
    virtual void ShowProgress(const TRunProgress& progress) = 0;
    virtual void EndProgress() = 0;

    virtual void ShowMessage(const std::string& text) = 0;
    // The run's report, with `details` behind its "Show Details..." button (`wholeDetails` the
    // same lines with every name whole, which a copy of them holds), and a "Join..." button
    // where `offerJoin`.
    virtual TReportAnswer ShowReport(const std::string& report, const std::string& details,
                                     const std::string& wholeDetails, bool offerJoin) = 0;
    virtual void ShowErrorBox(const std::string& message) = 0;
};

// What the session reads and sets on the form itself.
class TWindowForm {
public:
    virtual ~TWindowForm() = default;

    virtual bool IsChecked(TOptionControl control) const = 0;
    virtual void EnableRunButton(bool enabled) = 0;
    // The open-file dialog: the files chosen, or none when it was cancelled.
    virtual std::optional<std::vector<std::string>> ExecuteOpenDialog() = 0;
    // The save dialog for the joined file, opened in `folder` (the platform's bytes, the first
    // piece's folder), for AVI files, asking before it gives a name that is taken: the name
    // chosen, or none when it was cancelled.
    virtual std::optional<TJoinTarget> ExecuteSaveDialog(const std::string& folder) = 0;
};

// The window's behaviour behind its buttons, once for every toolkit: it notes a selection's dates
// on a thread of its own and runs the batch on another while the window's events go on, shows
// the progress box once a run takes long, joins a set that agrees when the report box is asked
// to, and decides what follows a run, a join, a close and a request to end the program. It owns the
// state that decides it: whether a command works, the active run, whether the window is to close
// once the command has ended.
class TWindowSession {
public:
    // `watchInterruptions` is asked for a watch during each run and join; without one, nothing
    // from outside can interrupt them. `join` is what joins a set; without it, the report box
    // offers no join.
    TWindowSession(TWindowToolkit& toolkit, TWindowForm& form, TFileServices& services,
                   TInterruptionWatch watchInterruptions = {}, TJoinCalls join = {});
    TWindowSession(const TWindowSession&) = delete;
    TWindowSession& operator=(const TWindowSession&) = delete;

    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

    // Makes `paths` (the platform's bytes, in this order) the selection and notes their dates, as
    // a confirmed dialog does, and enables the run button; a folder among them stands for the AVI
    // files below it. While the selection is made, `paths` join it instead; while a run works,
    // they are left out. A search of folders that lasts shows the progress box; its Cancel, or
    // closing the window or a request to end the program meanwhile, leaves nothing selected.
    void ConfirmSelection(std::vector<std::string> paths);
    // Whether the window takes files dropped onto it now: while nothing works, and while dates
    // are noted, when they join the selection being made. Not while a run works, which reads the
    // selection, nor while a box is open over the window, which may be about to replace it, nor
    // once the window is closing.
    bool TakesDrops() const;
    // Files dropped onto the window: ConfirmSelection when it takes them now, and true; false
    // when it refuses them, which leaves everything as it was.
    bool FilesDropped(std::vector<std::string> paths);
    // Takes `paths` that another start of the program hands over, as Explorer's verb started once
    // per file does, and notes their dates. They join the selection, or replace it once it has
    // been run. While a run works they wait, which the title says, and are the next selection
    // once it has ended; while a box is open over the window, they wait until it has gone. False
    // only once the window is closing.
    bool AddToSelection(std::vector<std::string> paths);

    // Whether the window may close now; while a command works, it cancels a run or a join and
    // closes the window once the command has ended (a join's file removed) instead.
    bool CloseRequested();
    // The session of the desktop ends and the program with it: the file at hand is finished, with
    // its date and attribute back, and no other is begun.
    void SessionEnding();

    bool Working() const { return Busy; }
    // Files handed over that wait for a run to end or a box to go.
    const std::vector<std::string>& WaitingFiles() const { return Waiting; }
    bool NotingDates() const { return Noting; }
    // Whether the window closes once the command at hand has ended.
    bool Closing() const { return CloseAfterWork; }
    const std::vector<std::string>& Selection() const { return Commands.Selection(); }
    const TFileDates& Dates() const { return Commands.Dates(); }

    TRunOptions OptionsFromWindow() const;

    // How many files a run works on at once, how many folders a search lists at once and how
    // many dates are noted at once: DefaultJobs unless set, 1 for one after another.
    void SetJobs(std::size_t jobs) {
        Jobs = jobs;
        Commands.SetJobs(jobs);
    }

    // How long a run lasts before the progress box shows, so that a quick run shows none.
    static constexpr std::chrono::milliseconds ShowProgressAfter{500};

private:
    // Makes what `paths` stand for the new selection, or adds it to the selection (`join`), and
    // whatever joins it meanwhile, and notes the dates.
    void NoteSelection(std::vector<std::string> paths, bool join);
    // Makes the selection on a thread of its own while the window's events go on, with the
    // progress box once the search of folders takes long, and returns when it has ended.
    TSelectionEnd SelectInBackground(std::vector<std::string> paths, bool join);
    // Shows how many files the search has found, in the progress box once it is due.
    void ShowSearchProgress();
    // Handles the window's events until `done`; a request to quit meanwhile calls `onQuit`, and
    // the wait goes on until `done`.
    void WaitUntil(const bool& done, const std::function<void()>& onQuit);
    // Runs the batch on a thread of its own while the window's events go on, with the progress
    // box once the run takes long, and returns when it has ended.
    TRunResult RunInBackground(const TInterruption* interruption);
    // Asks for the joined file's name, joins `pieces` into it with `code` and shows what came of
    // it; false when the window closes instead.
    bool JoinSet(const std::vector<std::string>& pieces, const THandlerCode& code);
    // Joins on a thread of its own while the window's events go on, with the progress box once
    // the join takes long, and returns when it has ended.
    TJoinEnd JoinInBackground(TJoinTask task, const TInterruption* interruption);
    // The notices of a run or a join: its progress shown, and `finished` set once it has ended.
    TRunNotices NoticesTo(bool& finished);
    // Shows the progress of `work`, started with NoticesTo(finished), in the progress box once it
    // takes long, and handles the window's events until it has finished; a request to quit
    // meanwhile cancels it.
    void FollowUntilFinished(TBackgroundWork& work, const bool& finished);
    // Closes the window if it was asked to close while a command worked.
    void CloseIfAsked();
    // Shows a box over the window: files handed over meanwhile wait.
    void ShowBox(const std::function<void()>& show);
    // Takes the files that waited for a run's end or a box, as files handed over now.
    void TakeWaitingFiles();

    TWindowToolkit& Toolkit;
    TWindowForm& Form;
    TFileServices& Services;
    TWindowCommands Commands;
    TInterruptionWatch WatchInterruptions;
    TJoinCalls Join;
    // Whether a command works on a thread of its own now, and which: noting dates, a run or a
    // join.
    bool Busy = false;
    bool Noting = false;
    TBackgroundWork* ActiveWork = nullptr;
    TBackgroundSelection* ActiveSelection = nullptr;
    // Counts runs and selections, so that the progress box's delay of one never shows the box of
    // another.
    unsigned RunNumber = 0;
    // Whether the selection at hand has lasted long enough for the progress box, and whether the
    // box shows.
    bool SearchBoxDue = false;
    bool SearchBoxShown = false;
    // Files handed over while dates are noted, which join the selection once those are noted.
    std::vector<std::string> Joining;
    // Files handed over while a run works or a box is open.
    std::vector<std::string> Waiting;
    bool BoxOpen = false;
    // Whether the selection has been run since it was made: files handed over then replace it.
    bool SelectionRun = false;
    bool CloseAfterWork = false;
    std::size_t Jobs = DefaultJobs;
};

} // namespace fourmend
