// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

// How the window hears of a run, or a join, on its thread. Both are called on the run's thread
// and are to post a message to the window's own thread, which then asks the run what it wants to
// know.
struct TRunNotices {
    // The run has moved on to another file; called at most ten times a second, and within a
    // tenth of a second of each change, so that the window never shows a file long gone.
    std::function<void()> ProgressChanged;
    // The run has ended and its result can be taken; called once, last.
    std::function<void()> Finished;
};

// A command the window has working on a thread of its own, a run or a join: the window shows
// how far it has come, passes Cancel on, and waits for its end before the program ends.
class TBackgroundWork {
public:
    // Stops the work at its next stop: a run between two files, a join between two blocks.
    virtual void Cancel() = 0;
    // How far the work has come, as the progress box shows it.
    virtual TRunProgress Progress() const = 0;
    // Waits until the work has ended, for when the window cannot wait for Finished.
    virtual void WaitForEnd() = 0;

    // The least time between two progress notices.
    static constexpr std::chrono::milliseconds NoticeInterval{100};

protected:
    TBackgroundWork() = default;
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;
    ~TBackgroundWork() = default;
};

} // namespace fourmend
