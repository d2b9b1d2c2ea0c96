// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SlowedFileServices.h"

#include <thread>

namespace fourmend::testing {

void TSlowedFileServices::HoldWrite(int number) {
    const std::lock_guard guard(Lock);
    // With 5 writes counted so far, 2 makes the 7th the held one.
    HeldWrite = Writes + number;
}

bool TSlowedFileServices::Holding() const {
    const std::lock_guard guard(Lock);
    return Waiting;
}

void TSlowedFileServices::Release() {
    {
        const std::lock_guard guard(Lock);
        // The count is at least 1 when compared, so 0 matches no write; released before it is
        // reached, the hold is simply dropped.
        HeldWrite = 0;
    }
    Released.notify_all();
}

void TSlowedFileServices::Before(TCall /*call*/) {
    std::this_thread::sleep_for(Pause);
}

void TSlowedFileServices::HoldIfAsked() {
    std::unique_lock guard(Lock);
    if (++Writes == HeldWrite) {
        Waiting = true;
        // Waiting gives up the lock, so Holding and Release can get in, and other threads' writes
        // are counted and pass.
        Released.wait(guard, [this] { return HeldWrite == 0; });
        Waiting = false;
    }
}

TFileStatus TSlowedFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                         std::span<const std::uint8_t> bytes) {
    Before(TCall::WriteAt);
    HoldIfAsked();
    return Real.WriteAt(file, offset, bytes);
}

TFileStatus TSlowedFileServices::CopyRange(TFileHandle source, std::uint64_t from,
                                           TFileHandle target, std::uint64_t to,
                                           std::uint64_t length) {
    Before(TCall::CopyRange);
    // Copies share one count with writes, and a held one has not yet reached the real services.
    HoldIfAsked();
    return Real.CopyRange(source, from, target, to, length);
}

} // namespace fourmend::testing
