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
