// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundRun.h"

#include <mutex>
#include <utility>

namespace fourmend {

TBackgroundRun::TBackgroundRun(const TWindowCommands& commands, const TRunOptions& options,
                               const TInterruption* interruption, TRunNotices notices)
    : Commands(commands), Notices(std::move(notices)),
      Ticker([this](std::stop_token stop) { Tick(std::move(stop)); }),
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
    Result = Commands.Run(options, watch);
    Ticker.request_stop();
    Ticker.join();
    Notices.Finished();
}

void TBackgroundRun::Tick(std::stop_token stop) {
    // Thousands of small files a second would flood the window's queue; the eye takes ten.
    // The wait needs a lock, which guards nothing here: the index is atomic.
    std::mutex waitLock;
    std::unique_lock lock(waitLock);
    std::condition_variable_any sleep;
    std::size_t told = CurrentIndex;
    while (!sleep.wait_for(lock, stop, NoticeInterval, [&stop] { return stop.stop_requested(); })) {
        if (const std::size_t index = CurrentIndex; index != told) {
            told = index;
            Notices.ProgressChanged();
        }
    }
}

TRunProgress TBackgroundRun::Progress() const {
    const std::vector<std::string>& selection = Commands.Selection();
    const std::size_t index = CurrentIndex;
    if (index >= selection.size()) {
        return {};
    }
    return {.Number = index + 1, .Count = selection.size(), .Path = selection[index]};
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
