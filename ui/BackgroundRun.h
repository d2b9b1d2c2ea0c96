// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundWork.h"
#include "Interruption.h"
#include "RunOptions.h"
#include "WindowCommands.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace fourmend {

// Runs the window's batch over its selection on a thread of its own, so that the window goes on
// answering while it works. The window leaves the selection and the date store alone until the
// run has finished. Cancel stops the run between two files; so does destroying the object, which
// waits until the file at hand is finished.
class TBackgroundRun final : public TBackgroundWork {
public:
    TBackgroundRun(const TWindowCommands& commands, const TRunOptions& options,
                   const TInterruption* interruption, TRunNotices notices);
    ~TBackgroundRun() = default;

    void Cancel() override { Worker.request_stop(); }

    // The file the run works on now, or has worked on last.
    TRunProgress Progress() const override;

    void WaitForEnd() override;
    // Waits for the run's end, which Finished announced, and hands over its result; once only.
    TRunResult TakeResult();

private:
    void Work(std::stop_token cancel, TRunOptions options, const TInterruption* interruption);
    // Tells the window of the file at hand each NoticeInterval while it changes, from a thread
    // of its own: the run's thread may sit in one slow file call for seconds.
    void Tick();
    void StopTicking();

    const TWindowCommands& Commands;
    // The bytes of each path that name the folder all of the selection is in.
    std::size_t SharedFolder;
    TRunNotices Notices;
    std::atomic<std::size_t> CurrentIndex = 0;
    TRunResult Result;
    // Ends the ticker's wait. A plain flag and condition variable rather than the thread's stop
    // token: MinGW's runtime can hang for ever in a stop callback's end when the stop request
    // and the wait's timeout meet.
    std::mutex TickLock;
    std::condition_variable TickStop;
    bool Ticking = true;
    // Last, so that the threads start once everything they use is there, and are joined before
    // any of it goes; the run's thread stops the ticker before it sends Finished.
    std::jthread Ticker;
    std::jthread Worker;
};

} // namespace fourmend
