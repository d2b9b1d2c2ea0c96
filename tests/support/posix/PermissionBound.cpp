// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PermissionBound.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fourmend::testing {

namespace {

// Takes the capabilities that override folder permissions out of the effective and permitted
// sets of this (single-threaded) process; false when the system refuses.
bool DropFolderOverride() {
    // Version 3 spreads each set over two 32-bit words, hence the array below; pid 0 means the
    // caller itself.
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // The sets are read first so that only the two bits change and the other capabilities stay as
    // they are.
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    constexpr std::uint32_t Override =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH); // both in the first word
    data[0].effective &= ~Override;
    data[0].permitted &= ~Override;
    data[0].inheritable &= ~Override;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Loops because write may take only part of the text; an interrupted call is tried again, and any
// other failure gives up.
bool WriteAll(int descriptor, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

std::optional<std::string> RunBoundByPermissions(const std::function<std::string()>& work) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    // Each path through the child leaves by _exit, so it does not return into the test runner's
    // code or flush stdio buffers copied from the parent.
    if (child == 0) {
        ::close(ends[0]);
        if (!DropFolderOverride()) {
            ::_exit(2);
        }
        try {
            ::_exit(WriteAll(ends[1], work()) ? 0 : 1);
        } catch (...) {
            ::_exit(1);
        }
    }
    ::close(ends[1]);
    std::string result;
    char buffer[4096];
    // The pipe is emptied before waitpid: a child with more text than a pipe holds would block in
    // write while the parent waited for it.
    if (child > 0) {
        for (;;) {
            const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
            if (count > 0) {
                result.append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
    }
    ::close(ends[0]);
    int status = 0;
    // Text already read is dropped unless the child exited with 0, so a partial result is not
    // passed off as a whole one.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace fourmend::testing
