// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundSelection.h"

#include <utility>

namespace fourmend {

// Gathers the files that the named items stand for and makes them the selection on a worker thread
// that the constructor starts, while the window's thread follows and stops it through atomics and
// a stop source. The work goes in a fixed order: the search, Searched, the selection unless it was
// given up, then Finished. The outcome sits in a plain member without a lock, so TakeEnd joins the
// worker before it reads it.
TBackgroundSelection::TBackgroundSelection(TWindowCommands& commands,
                                           std::vector<std::string> named, bool join,
                                           const TInterruption* interruption,
                                           TSelectionNotices notices)
    : Commands(commands), Notices(std::move(notices)),
      Worker([this, named = std::move(named), join, interruption]() mutable {
          Work(std::move(named), join, interruption);
      }) {}

void TBackgroundSelection::Cancel() {
    Dropped = true;
    StopSearching.request_stop();
}

void TBackgroundSelection::StopSearch() {
    // The flag is set before Looking is read, while FoundSoFar sets Looking before it reads the
    // flag. Whichever thread comes second sees the other's store, so a stop asked for as the first
    // batch arrives is not lost.
    SearchToStop = true;
    if (Looking) {
        StopSearching.request_stop();
    }
}

void TBackgroundSelection::Work(std::vector<std::string> named, bool join,
                                const TInterruption* interruption) {
    TFoundFiles found =
        Commands.FindFiles(named, {.Interruption = interruption,
                                   .Cancel = StopSearching.get_token(),
                                   .OnFilesFound = [this](std::size_t n) { FoundSoFar(n); }});
    SearchEnded = true;
    if (Looking) {
        Notices.FilesFound();
    }
    Notices.Searched();
    End = {.Cancelled = found.Cancelled, .InterruptedBy = found.InterruptedBy};
    if (!End.Cancelled && !End.InterruptedBy && !Dropped) {
        if (join) {
            Commands.JoinSelection(std::move(found.Found));
        } else {
            Commands.ConfirmSelection(std::move(found.Found));
        }
    }
    // A Cancel while the dates were noted still leaves nothing selected.
    End.Cancelled = End.Cancelled || Dropped;
    Notices.Finished();
}

void TBackgroundSelection::FoundSoFar(std::size_t found) {
    Found = found;
    Looking = true;
    if (SearchToStop) {
        StopSearching.request_stop();
    }
    // A walk finds thousands of files a second; the eye takes ten counts.
    const auto now = std::chrono::steady_clock::now();
    if (now - LastNotice >= NoticeInterval) {
        LastNotice = now;
        Notices.FilesFound();
    }
}

void TBackgroundSelection::WaitForEnd() {
    // A joined thread is no longer joinable, so TakeEnd after WaitForEnd does not join a second
    // time, which would throw.
    if (Worker.joinable()) {
        Worker.join();
    }
}

TSelectionEnd TBackgroundSelection::TakeEnd() {
    WaitForEnd();
    return End;
}

} // namespace fourmend
