// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDates.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace fourmend {

void TFileDates::CaptureDates(TFileServices& services, const std::vector<std::string>& selection,
                              std::size_t jobs) {
    // Sized before any thread starts, so the entries never move while threads write to them; this
    // also drops whatever an earlier capture left.
    Dates.assign(selection.size(), NoDate);
    const auto note = [&](std::size_t index) {
        const auto date = services.GetLastWriteTime(selection[index]);
        if (date) {
            Dates[index].Noted = *date;
        } else {
            Dates[index].ReadError = date.Error();
        }
    };
    jobs = std::min(jobs, selection.size());
    // No threads for zero or one job, nor for an empty selection, which the line above turns into
    // zero jobs.
    if (jobs <= 1) {
        for (std::size_t index = 0; index < selection.size(); ++index) {
            note(index);
        }
        return;
    }
    // Each thread takes the next name not yet taken; each entry is written by one thread only.
    std::atomic<std::size_t> next = 0;
    // Declared after the counter and the lambda the threads use, so it is destroyed first: its
    // destructor joins them all, and the method returns only once every entry is filled.
    std::vector<std::jthread> threads;
    threads.reserve(jobs);
    for (std::size_t thread = 0; thread < jobs; ++thread) {
        threads.emplace_back([&] {
            // With 3 names and 2 threads the counter hands out 0, 1 and 2; each thread then draws
            // 3 or 4 and ends.
            for (std::size_t index = next++; index < selection.size(); index = next++) {
                note(index);
            }
        });
    }
}

TDateRestore TFileDates::RestoreDate(TFileServices& services, TFileHandle file,
                                     const TFileInfo& opened, std::size_t index) const {
    if (index >= Dates.size()) {
        return {};
    }
    const std::optional<TFileDate>& noted = Dates[index].Noted;
    // An opened file without an identity compares unequal, so it falls back to its own opening
    // date.
    const bool notedForThisFile = noted && opened.Attributes.Identity == noted->Identity;
    const TFileTime asked = notedForThisFile ? noted->LastWrite : opened.LastWrite;
    if (auto error =
            services.SetFileTimes(file, {.LastAccess = opened.LastAccess, .LastWrite = asked})) {
        return {.Error = std::move(error)};
    }
    const auto now = services.GetInfo(file);
    if (!now) {
        return {.Error = now.Error()};
    }
    if (now->LastWrite == asked) {
        return {};
    }
    // A differing date counts as rounding only if a step explains it; otherwise it is reported as
    // not kept.
    if (const auto step = RoundingStep(asked, now->LastWrite)) {
        return {.Rounding = step};
    }
    return {.Error = DateNotKeptError()};
}

} // namespace fourmend
