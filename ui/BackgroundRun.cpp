// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundRun.h"

#include "ShownNames.h"

#include <utility>

namespace fourmend {

// Runs a command over the selected files on a worker thread, while a ticker thread gives notice of
// progress. The worker stores the index of the file at hand; the ticker watches it for changes,
// and Progress turns it into a number and paths. At the end the worker stops and joins the ticker
// before it calls Finished, so no ProgressChanged can follow. The result is handed over only after
// the worker has been joined.
TBackgroundRun::TBackgroundRun(const TWindowCommands& commands, const TRunOptions& options,
                               const TInterruption* interruption, TRunNotices notices)
    : Commands(commands), SharedFolder(SharedFolderLength(commands.Selection())),
      Notices(std::move(notices)), Ticker([this] { Tick(); }),
      Worker([this, options, interruption](std::stop_token cancel) {
          Work(std::move(cancel), options, interruption);
      }) {}

void TBackgroundRun::Work(std::stop_token cancel, TRunOptions options,
                          const TInterruption* interruption) {
    const TRunWatch watch{
        .Interruption = interruption,
        .Cancel = std::move(cancel),
        .OnFileStarting = [this](std::size_t index) { CurrentIndex = index; },
    };
    // Written without a lock, since TakeResult reads it only after joining this thread.
    Result = Commands.Run(options, watch);
    StopTicking();
    Ticker.join();
    Notices.Finished();
}

void TBackgroundRun::Tick() {
    // Thousands of small files a second would flood the window's queue; the eye takes ten.
    std::unique_lock lock(TickLock);
    std::size_t told = CurrentIndex;
    // A timeout gives false and runs the body; a stop gives true and ends the loop without waiting
    // out the interval.
    while (!TickStop.wait_for(lock, NoticeInterval, [this] { return !Ticking; })) {
        if (const std::size_t index = CurrentIndex; index != told) {
            told = index;
            // Released during the notice, so that StopTicking needn't wait for it.
            lock.unlock();
            Notices.ProgressChanged();
            lock.lock();
        }
    }
}

void TBackgroundRun::StopTicking() {
    {
        // Without the lock, the change could fall between the ticker's test and its wait, and the
        // wake-up would be missed.
        const std::lock_guard lock(TickLock);
        Ticking = false;
    }
    TickStop.notify_all();
}

TRunProgress TBackgroundRun::Progress() const {
    const std::vector<std::string>& selection = Commands.Selection();
    // Read once, as the worker may move on between the check and the uses below.
    const std::size_t index = CurrentIndex;
    if (index >= selection.size()) {
        return {};
    }
    return {.Number = index + 1,
            .Count = selection.size(),
            .Path = selection[index],
            .ShownPath = selection[index].substr(SharedFolder)};
}

void TBackgroundRun::WaitForEnd() {
    if (Worker.joinable()) {
        Worker.join();
    }
}

TRunResult TBackgroundRun::TakeResult() {
    WaitForEnd();
    return std::move(Result);
}

} // namespace fourmend
