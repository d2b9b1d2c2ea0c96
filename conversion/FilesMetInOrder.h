// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FilesMet.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace fourmend {

// The files met in a run that works on several files at once, told to each name as if the names
// went one after another: the names meet their files in the order of the selection, and a name
// that meets a file that an earlier name has not yet dealt with waits until the earlier names are
// done, so that it learns whether one of them dealt with the file or it is to try in their stead.
// Every name of the selection up to the last one started is passed exactly once, by Meet() or
// Pass(), and is done exactly once.
class TFilesMetInOrder {
public:
    explicit TFilesMetInOrder(std::size_t files);

    // Waits until every earlier name has met its file or passed, then notes the file at `index`
    // as TFilesMet::Meet does and says how it was met before.
    std::optional<TEarlierMeeting> Meet(const TFileIdentity& identity, std::size_t index);

    // The name at `index` meets no file: it could not be looked up, reaches no regular file, or
    // the platform does not say which file it reaches.
    void Pass(std::size_t index);

    // The name at `index` is done with, having dealt with the file `dealtWith` when that is set.
    // Passes it too, if it had not.
    void Done(std::size_t index, const std::optional<TFileIdentity>& dealtWith);

private:
    // Notes `index` in `marks` and moves `before` on over every mark in a row from it.
    static void Mark(std::vector<bool>& marks, std::size_t& before, std::size_t index);

    std::mutex Lock;
    std::condition_variable Moved;
    TFilesMet Met;
    std::vector<bool> PassedNames;
    std::vector<bool> DoneNames;
    // The names before these have all passed, and are all done with.
    std::size_t PassedBefore = 0;
    std::size_t DoneBefore = 0;
};

} // namespace fourmend
