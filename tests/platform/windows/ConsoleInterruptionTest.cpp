// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConsoleInterruption.h"

#include <csignal>
#include <gtest/gtest.h>
#include <windows.h>

namespace fourmend {
namespace {

// Waits up to five seconds for the console's handler thread to have noted a request.
std::optional<int> AwaitRequest(const TInterruption& interruption) {
    for (int i = 0; i < 500 && !interruption.Requested(); ++i) {
        ::Sleep(10);
    }
    return interruption.Requested();
}

TEST(ConsoleInterruptionTest, CtrlCIsNotedInsteadOfEndingTheProgram) {
    // A console of this test's own, so that the event reaches no other program.
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    {
        TConsoleInterruption interruption;
        EXPECT_EQ(interruption.Requested(), std::nullopt);
        ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        EXPECT_EQ(AwaitRequest(interruption), SIGINT);
    }
    // A new one starts without the old request.
    TConsoleInterruption next;
    EXPECT_EQ(next.Requested(), std::nullopt);
}

} // namespace
} // namespace fourmend
