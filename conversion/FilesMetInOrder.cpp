// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FilesMetInOrder.h"

namespace fourmend {

// Orders concurrent names with two counts under one lock. Meet() waits for PassedBefore to reach
// its index before it looks in the table, and for DoneBefore when an earlier name's outcome is
// open. Meet(), Pass() and Done() move the counts on and wake all waiters, as each waits for a
// different index.
TFilesMetInOrder::TFilesMetInOrder(std::size_t files)
    : Met(files), PassedNames(files), DoneNames(files) {}

// With 0 and 2 marked, `before` is 1; marking 1 moves it to 3.
void TFilesMetInOrder::Mark(std::vector<bool>& marks, std::size_t& before, std::size_t index) {
    marks[index] = true;
    while (before < marks.size() && marks[before]) {
        ++before;
    }
}

std::optional<TEarlierMeeting> TFilesMetInOrder::Meet(const TFileIdentity& identity,
                                                      std::size_t index) {
    std::unique_lock lock(Lock);
    Moved.wait(lock, [&] { return PassedBefore == index; });
    auto earlier = Met.Meet(identity, index);
    if (earlier && !earlier->DealtWith) {
        // An earlier name may still be at the file: what it makes of it decides this name's part.
        Moved.wait(lock, [&] { return DoneBefore >= index; });
        // The first answer is a copy from before the wait, so only a new lookup shows what Done()
        // noted.
        earlier = Met.Meet(identity, index);
    }
    Mark(PassedNames, PassedBefore, index);
    lock.unlock();
    Moved.notify_all();
    return earlier;
}

void TFilesMetInOrder::Pass(std::size_t index) {
    {
        const std::lock_guard lock(Lock);
        Mark(PassedNames, PassedBefore, index);
    }
    Moved.notify_all();
}

void TFilesMetInOrder::Done(std::size_t index, const std::optional<TFileIdentity>& dealtWith) {
    {
        const std::lock_guard lock(Lock);
        if (dealtWith) {
            Met.DealtWith(*dealtWith, index);
        }
        // Without this, a name that ended before Meet() or Pass() would block every later Meet().
        if (!PassedNames[index]) {
            Mark(PassedNames, PassedBefore, index);
        }
        Mark(DoneNames, DoneBefore, index);
    }
    Moved.notify_all();
}

} // namespace fourmend
