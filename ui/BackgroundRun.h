// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"
#include "RunOptions.h"
#include "WindowCommands.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fourmend {

// The file a run works on: its number, counted from 1, of the selection's count, its path, and
// where it is as the progress box shows it: the path from the folder that all of the selection
// is in, so that files of one name in different folders are told apart and a folder shared by
// all takes no room. While the folders of a selection are looked in, before any run, FilesFound
// says how many files were found so far, and the rest is empty.
struct TRunProgress {
    std::size_t Number = 0;
    std::size_t Count = 0;
    std::string Path;
    std::string ShownPath;
    std::optional<std::size_t> FilesFound;
    // While a set is joined: the bytes of the joined file written so far, and in all. Number and
    // Count then count the pieces, and the paths name the piece at hand.
    struct TBytes {
        std::uint64_t Done = 0;
        std::uint64_t Total = 0;
    };
    std::optional<TBytes> JoinedBytes;
};

// How the window hears of a run on its thread. Both are called on the run's thread and are to
// post a message to the window's own thread, which then asks the run what it wants to know.
struct TRunNotices {
    // The run has moved on to another file; called at most ten times a second, and within a
    // tenth of a second of each change, so that the window never shows a file long gone.
    std::function<void()> ProgressChanged;
    // The run has ended and its result can be taken; called once, last.
    std::function<void()> Finished;
};

// Runs the window's batch over its selection on a thread of its own, so that the window goes on
// answering while it works. The window leaves the selection and the date store alone until the
// run has finished. Cancel stops the run between two files; so does destroying the object, which
// waits until the file at hand is finished.
class TBackgroundRun {
public:
    TBackgroundRun(const TWindowCommands& commands, const TRunOptions& options,
                   const TInterruption* interruption, TRunNotices notices);
    TBackgroundRun(const TBackgroundRun&) = delete;
    TBackgroundRun& operator=(const TBackgroundRun&) = delete;
    ~TBackgroundRun() = default;

    void Cancel() { Worker.request_stop(); }

    // The file the run works on now, or has worked on last.
    TRunProgress Progress() const;

    // Waits until the run has ended, for when the window cannot wait for Finished.
    void WaitForEnd();
    // Waits for the run's end, which Finished announced, and hands over its result; once only.
    TRunResult TakeResult();

    // The least time between two progress notices.
    static constexpr std::chrono::milliseconds NoticeInterval{100};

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
