// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SignalInterruption.h"

#include <csignal>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

// Each stop signal, raised while the interruption lives, is noted instead of ending the test;
// a second signal does not replace the first, and afterwards the signal is handled as before.
TEST(SignalInterruption, NotesTheFirstStopSignalThenHandsTheSignalsBack) {
    for (const int signal : TSignalInterruption::Signals) {
        SCOPED_TRACE(signal);
        struct sigaction before {};
        ASSERT_EQ(::sigaction(signal, nullptr, &before), 0);
        const int other = signal == SIGTERM ? SIGINT : SIGTERM;
        {
            const TSignalInterruption interruption;
            EXPECT_EQ(interruption.Requested(), std::nullopt);
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_EQ(interruption.Requested(), signal);
            ASSERT_EQ(::raise(other), 0);
            EXPECT_EQ(interruption.Requested(), signal);
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
        EXPECT_EQ(TSignalInterruption().Requested(), std::nullopt);
    }
}

volatile std::sig_atomic_t HandledBefore = 0;

extern "C" void HandleAsBefore(int) {
    HandledBefore = 1;
}

// Stopping the watch hands each signal back to its handling from before and then says what the
// watch noted: a signal before the stop is kept, one after it goes to the handler from before.
TEST(SignalInterruption, StoppingKeepsWhatWasNotedAndHandsTheSignalsBack) {
    struct sigaction own {};
    own.sa_handler = HandleAsBefore;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, &own, &before), 0);
    {
        TSignalInterruption interruption;
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_EQ(interruption.StopWatching(), SIGHUP);
        EXPECT_EQ(HandledBefore, 0);
    }
    {
        TSignalInterruption interruption;
        EXPECT_EQ(interruption.StopWatching(), std::nullopt);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_EQ(HandledBefore, 1) << "the handler from before has the signal";
        EXPECT_EQ(interruption.StopWatching(), std::nullopt) << "the watch noted it";
    }
    ASSERT_EQ(::sigaction(SIGHUP, &before, nullptr), 0);
}

// nohup and shells starting background jobs ignore some of these signals: they stay ignored.
TEST(SignalInterruption, ASignalIgnoredBeforeStaysIgnored) {
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignoring, &before), 0);
    {
        const TSignalInterruption interruption;
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_EQ(interruption.Requested(), std::nullopt);
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

} // namespace
} // namespace fourmend
