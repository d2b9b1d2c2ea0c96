// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundJoin.h"

#include "RunStopRequest.h"
#include "ShownNames.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace fourmend {

TBackgroundJoin::TBackgroundJoin(const TJoinCalls& join, TFileServices& services, TJoinTask task,
                                 const TInterruption* interruption, const TTextCatalogue& texts,
                                 TRunNotices notices)
    : Join(join), Services(services), Task(std::move(task)), Texts(texts),
      SharedFolder(SharedFolderLength(Task.Pieces)), Notices(std::move(notices)),
      Worker([this, interruption](std::stop_token cancel) {
          Work(std::move(cancel), interruption);
      }) {}

void TBackgroundJoin::Work(std::stop_token cancel, const TInterruption* interruption) {
    const TRunStopRequest stop(interruption, std::move(cancel));
    TJoinEnd end;
    try {
        end.Outcome = Join.Join(
            Services, Task.Pieces, Task.Output, Task.Options, stop,
            [this](const TJoinProgress& progress) { Advanced(progress); }, Texts);
    } catch (const std::exception& error) {
        // The join reports its own failures; this is one it did not foresee, such as memory
        // running out.
        end.Outcome = {};
        end.Outcome.Kind = TJoinOutcomeKind::joFailed;
        end.Outcome.FailedPath = Task.Output;
        end.Outcome.FailedStep = error.what();
    }
    if (end.Outcome.Kind == TJoinOutcomeKind::joInterrupted) {
        if (stop.Cancelled()) {
            // The number the join was told for a Cancel is no signal's.
            end.Cancelled = true;
            end.Outcome.Signal.reset();
        } else {
            end.InterruptedBy = end.Outcome.Signal;
        }
    }
    {
        const std::lock_guard lock(Lock);
        End = std::move(end);
    }
    Notices.Finished();
}

void TBackgroundJoin::Advanced(const TJoinProgress& progress) {
    bool tell = false;
    {
        const std::lock_guard lock(Lock);
        const bool newPiece = progress.Piece != Latest.Piece;
        Latest = progress;
        // Blocks of a few MiB come many times a second; the eye takes ten. A new piece is told
        // at once, so that the box never names a piece long done.
        const auto now = std::chrono::steady_clock::now();
        if (newPiece || now - LastNotice >= NoticeInterval) {
            LastNotice = now;
            tell = true;
        }
    }
    if (tell) {
        Notices.ProgressChanged();
    }
}

TRunProgress TBackgroundJoin::Progress() const {
    TJoinProgress progress;
    {
        const std::lock_guard lock(Lock);
        progress = Latest;
    }
    if (Task.Pieces.empty()) {
        return {};
    }
    const std::size_t piece = std::min(progress.Piece, Task.Pieces.size() - 1);
    const std::string& path = Task.Pieces[piece];
    return {.Number = piece + 1,
            .Count = Task.Pieces.size(),
            .Path = path,
            .ShownPath = path.substr(SharedFolder),
            .JoinedBytes = TRunProgress::TBytes{progress.BytesDone, progress.BytesTotal}};
}

void TBackgroundJoin::WaitForEnd() {
    if (Worker.joinable()) {
        Worker.join();
    }
}

TJoinEnd TBackgroundJoin::TakeEnd() {
    WaitForEnd();
    return std::move(End);
}

} // namespace fourmend
