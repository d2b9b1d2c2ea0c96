// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BackgroundWork.h"
#include "FileServices.h"
#include "Interruption.h"
#include "JoinCalls.h"
#include "JoinRun.h"
#include "TextCatalogue.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fourmend {

// What a join the window started came to, and which stop ended it.
struct TJoinEnd {
    TJoinOutcome Outcome;
    // The user's Cancel stopped it; nothing was left behind.
    bool Cancelled = false;
    // The signal that stopped it; the program is to end then.
    std::optional<int> InterruptedBy;
};

// What the window asks a join to make.
struct TJoinTask {
    std::vector<std::string> Pieces;
    std::string Output;
    TJoinOptions Options;
};

// Joins a set on a thread of its own, so that the window goes on answering while the file is
// written. Cancel stops the join between two blocks, and the join removes what it had written
// before it ends; so does destroying the object, which waits for that.
class TBackgroundJoin final : public TBackgroundWork {
public:
    // `join` and `texts` must outlive the object; `interruption` too, where given.
    TBackgroundJoin(const TJoinCalls& join, TFileServices& services, TJoinTask task,
                    const TInterruption* interruption, const TTextCatalogue& texts,
                    TRunNotices notices);
    ~TBackgroundJoin() = default;

    void Cancel() override { Worker.request_stop(); }

    // The piece at hand and the bytes.
    TRunProgress Progress() const override;

    void WaitForEnd() override;
    // Waits for the join's end, which Finished announced, and hands over what it came to; once.
    TJoinEnd TakeEnd();

private:
    void Work(std::stop_token cancel, const TInterruption* interruption);
    // Keeps what the join reports and tells the window of it at most each NoticeInterval.
    void Advanced(const TJoinProgress& progress);

    const TJoinCalls& Join;
    TFileServices& Services;
    const TJoinTask Task;
    const TTextCatalogue& Texts;
    // The bytes of each piece's path that name the folder all pieces are in.
    std::size_t SharedFolder;
    TRunNotices Notices;
    mutable std::mutex Lock;
    TJoinProgress Latest;
    std::chrono::steady_clock::time_point LastNotice;
    TJoinEnd End;
    // Last, so that the thread starts once everything it uses is there.
    std::jthread Worker;
};

} // namespace fourmend
