// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SignalInterruption.h"

#include <atomic>

namespace fourmend {

namespace {

// The first signal caught, or 0. Lock-free, so that a handler may store into it, and atomic, as
// the handler may run on another thread than the one that asks (the window's process has several).
std::atomic<int> ReceivedSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteSignal(int signal) {
    int none = 0;
    ReceivedSignal.compare_exchange_strong(none, signal);
}

// How many watches live; only the first one made starts with no signal caught, so that one made
// inside another never takes away what the other caught.
int LiveWatches = 0;

} // namespace

TSignalInterruption::TSignalInterruption() {
    if (LiveWatches++ == 0) {
        ReceivedSignal = 0;
    }
    struct sigaction catching {};
    catching.sa_handler = NoteSignal;
    // Interrupted calls resume, so that no file operation fails for the signal's sake.
    catching.sa_flags = SA_RESTART;
    sigemptyset(&catching.sa_mask);
    for (const int signal : Signals) {
        sigaddset(&catching.sa_mask, signal);
    }
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (::sigaction(Signals[i], nullptr, &Previous[i]) == 0 &&
            Previous[i].sa_handler != SIG_IGN) {
            Caught[i] = ::sigaction(Signals[i], &catching, nullptr) == 0;
        }
    }
}

TSignalInterruption::~TSignalInterruption() {
    RestoreHandling();
    --LiveWatches;
}

void TSignalInterruption::RestoreHandling() {
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (Caught[i]) {
            ::sigaction(Signals[i], &Previous[i], nullptr);
            Caught[i] = false;
        }
    }
}

std::optional<int> TSignalInterruption::StopWatching() {
    // No handler notes a signal once the handling from before is back, so what it noted until
    // then is final.
    RestoreHandling();
    return Requested();
}

std::optional<int> TSignalInterruption::Requested() const {
    const int signal = ReceivedSignal.load();
    if (signal == 0) {
        return std::nullopt;
    }
    return signal;
}

} // namespace fourmend
