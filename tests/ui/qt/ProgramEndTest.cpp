// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Process.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// SIGTERM, SIGINT and SIGHUP outside a run, as a desktop sends them when it logs out, end the
// window as closing it does: the folder it keeps Qt's settings in for its time goes with it, and
// it ends as a program that the signal ended.
TEST(ProgramEnd, ASignalOutsideARunLeavesNoTemporaryFolderBehind) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const TTempDir temporary;
        const TTempDir runtime;
        TStartedProcess window({"env", "TMPDIR=" + temporary.Path(),
                                "XDG_RUNTIME_DIR=" + runtime.Path(), "QT_QPA_PLATFORM=offscreen",
                                FOURMEND_WINDOW_PATH});
        // The folder is made before the window shows.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (NamesIn(temporary.Path()).empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(NamesIn(temporary.Path()).size(), 1u);
        // Time for the window to show and the program to wait for events.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(::kill(window.Pid(), signal), 0);

        const TProcessResult result = window.Wait();
        EXPECT_EQ(result.ExitCode, 128 + signal);
        EXPECT_EQ(NamesIn(temporary.Path()), std::vector<std::string>{});
    }
}

} // namespace
} // namespace fourmend
