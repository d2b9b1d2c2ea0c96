// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundRun.h"

#include <utility>

namespace fourmend {

TBackgroundRun::TBackgroundRun(const TWindowCommands& commands, const TRunOptions& options,
                               const TInterruption* interruption, TRunNotices notices)
    : Commands(commands), Notices(std::move(notices)),
      Worker([this, options, interruption](std::stop_token cancel) {
          Work(std::move(cancel), options, interruption);
      }) {}

void TBackgroundRun::Work(std::stop_token cancel, TRunOptions options,
                          const TInterruption* interruption) {
    const TRunWatch watch{
        .Interruption = interruption,
        .Cancel = std::move(cancel),
        .OnFileStarting = [this](std::size_t index) { FileStarting(index); },
    };
    Result = Commands.Run(options, watch);
    Notices.Finished();
}

void TBackgroundRun::FileStarting(std::size_t index) {
    CurrentIndex = index;
    // Thousands of small files a second would flood the window's queue; the eye takes ten.
    const auto now = std::chrono::steady_clock::now();
    if (now - LastNotice >= NoticeInterval) {
        LastNotice = now;
        Notices.ProgressChanged();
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

TRunResult TBackgroundRun::TakeResult() {
    Worker.join();
    return std::move(Result);
}

} // namespace fourmend
