// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Interruption.h"
#include "WindowCommands.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace fourmend {

// How the window hears of a selection being made. Each is called on the selection's thread and
// is to post a message to the window's own thread, which then asks what it wants to know.
struct TSelectionNotices {
    // More files were found in the folders; called at most ten times a second, and once more when
    // the search ends.
    std::function<void()> FilesFound;
    // The search of the folders has ended: the interruption is asked no more.
    std::function<void()> Searched;
    // The selection is made, or was given up; called once, last.
    std::function<void()> Finished;
};

// How making a selection ended.
struct TSelectionEnd {
    // The user cancelled, or the window stopped the search as it closed: nothing was selected.
    bool Cancelled = false;
    // A request to end the program stopped the search: nothing was selected.
    std::optional<int> InterruptedBy;
};

// Makes the window's selection on a thread of its own, so that the window goes on answering: it
// looks in the folders among the named items for their AVI files, then makes what they stand
// for the selection (or adds it to the selection, `join`) and notes the dates. The window leaves
// the selection and the date store alone until it has finished.
class TBackgroundSelection {
public:
    TBackgroundSelection(TWindowCommands& commands, std::vector<std::string> named, bool join,
                         const TInterruption* interruption, TSelectionNotices notices);
    TBackgroundSelection(const TBackgroundSelection&) = delete;
    TBackgroundSelection& operator=(const TBackgroundSelection&) = delete;
    ~TBackgroundSelection() = default;

    // The user's Cancel: the search stops after the batch of entries at hand, and nothing is
    // selected, even once the search is over and only dates are left to note.
    void Cancel();
    // Stops the search of folders, as the window closes, once one is looked in; a selection of
    // files alone, or whose folders have been searched, is still made, as the window waits for
    // the dates of files anyway.
    void StopSearch();

    std::size_t FilesFound() const { return Found; }
    // Whether a folder is being looked in now: the search has read a folder and has not ended.
    bool LookingInFolders() const { return Looking && !SearchEnded; }

    // Waits until the selection is made or given up, for when the window cannot wait for
    // Finished.
    void WaitForEnd();
    // Waits for the end, which Finished announced, and says how it went; once only.
    TSelectionEnd TakeEnd();

    // The least time between two notices of files found.
    static constexpr std::chrono::milliseconds NoticeInterval{100};

private:
    void Work(std::vector<std::string> named, bool join, const TInterruption* interruption);
    // Called after each batch of a folder's entries, on the selection's thread.
    void FoundSoFar(std::size_t found);

    TWindowCommands& Commands;
    TSelectionNotices Notices;
    std::atomic<std::size_t> Found = 0;
    std::atomic<bool> Looking = false;
    std::atomic<bool> SearchEnded = false;
    std::atomic<bool> Dropped = false;
    std::atomic<bool> SearchToStop = false;
    // What the search asks between batches of entries.
    std::stop_source StopSearching;
    std::chrono::steady_clock::time_point LastNotice;
    TSelectionEnd End;
    // Last, so that the thread starts once everything it uses is there.
    std::jthread Worker;
};

} // namespace fourmend
