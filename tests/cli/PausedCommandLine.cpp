// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// fourmend-cli whose run pauses right after its first write of a handler code, so that a test can
// signal it while a file is half done: the date and, with -r, the read-only attribute not yet
// back. It creates the file named by its first argument once it pauses, and goes on as soon as a
// signal has been handled or the test has removed that file (or after half a minute). The other
// arguments are fourmend-cli's.

#include "FaultyFileServices.h"
#include "PosixFileServices.h"
#include "Program.h"
#include "SignalInterruption.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return 2;
    }
    const std::string readyFile = argv[1];
    fourmend::TPosixFileServices real;
    fourmend::testing::TFaultyFileServices paused(real);
    bool pausedOnce = false;
    paused.AfterWrite = [&] {
        if (pausedOnce) {
            return;
        }
        pausedOnce = true;
        // Blocked until the wait begins, so that a signal sent as soon as the file appears is
        // not handled before the wait, which would then never end early.
        sigset_t stopping;
        sigemptyset(&stopping);
        for (const int signal : fourmend::TSignalInterruption::Signals) {
            sigaddset(&stopping, signal);
        }
        sigset_t before;
        sigprocmask(SIG_BLOCK, &stopping, &before);
        ::close(::open(readyFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        // A signal cuts a wait short; between waits the file is looked for.
        const struct timespec step = {.tv_sec = 0, .tv_nsec = 10'000'000};
        for (int waits = 0; waits < 3000 && ::access(readyFile.c_str(), F_OK) == 0; ++waits) {
            if (::ppoll(nullptr, 0, &step, &before) < 0) {
                break;
            }
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
    };
    return fourmend::RunProgram(argc - 1, argv + 1, paused);
}
