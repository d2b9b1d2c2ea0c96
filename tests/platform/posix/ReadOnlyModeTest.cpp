// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A write by anyone but root clears a file's set-user-ID bit and, where the group may execute
// it, its set-group-ID bit. A read-only file processed with its read-only attribute taken off and
// put back must end as the kernel leaves a writable file: only the write permission is taken
// away again, and no bit the write cleared comes back.

#include "BatchRun.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

TEST(ModeWithWriteTakenBack, TakesAwayOnlyTheWritePermissionTheFileDidNotHave) {
    struct TCase {
        std::uint32_t Now;      // after the write
        std::uint32_t Original; // before the read-only attribute was taken off
        std::uint32_t Restored;
    };
    const std::vector<TCase> cases = {
        {0644, 0444, 0444},    // a plain read-only file
        {0755, 04555, 0555},   // the write cleared set-user-ID
        {0755, 06555, 0555},   // and set-group-ID
        {02745, 02545, 02545}, // set-group-ID without group execution: the kernel keeps it
        {04755, 04555, 04555}, // root's write clears nothing
        {0664, 0464, 0464},    // the group's write permission was the file's own
        {0646, 0446, 0446},    // and so was the others'
        {01755, 01555, 01555}, // the sticky bit is no business of a write
        {0600, 0444, 0400},    // what someone else took away in between stays away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.Now << " " << c.Original);
        EXPECT_EQ(ModeWithWriteTakenBack(c.Now, c.Original), c.Restored);
    }
}

// The user the child runs as: nobody when the tests run as root, whose writes clear nothing.
constexpr uid_t Nobody = 65534;

// Runs `work` in a child process as an ordinary user, and says whether it returned true.
bool RunAsOrdinaryUser(const std::string& dir, const std::function<bool()>& work) {
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (::lchown(entry.path().c_str(), Nobody, Nobody) != 0) {
                return false;
            }
        }
        if (::chown(dir.c_str(), Nobody, Nobody) != 0) {
            return false;
        }
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(2);
        }
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(ReadOnlyMode, AReadOnlySetIdFileEndsAsTheWriteLeftAWritableOne) {
    // In /tmp, which the ordinary user can reach, unlike a temporary folder below root's home.
    TTempDir dir("/tmp");
    const std::vector<std::uint32_t> modes = {04555, 06555, 02555, 02545, 01555, 0555, 0444};
    std::vector<std::string> readOnly;
    std::vector<std::string> writable;
    for (const auto mode : modes) {
        const std::string name = std::to_string(mode);
        readOnly.push_back(dir.File(name + "-ro.avi"));
        writable.push_back(dir.File(name + "-rw.avi"));
        WriteFile(readOnly.back(), AviBytes("div3"));
        WriteFile(writable.back(), AviBytes("div3"));
    }
    // Set after the change of owner, which clears set-user-ID and set-group-ID.
    const auto setModes = [&] {
        for (std::size_t i = 0; i < modes.size(); ++i) {
            if (::chmod(readOnly[i].c_str(), modes[i]) != 0 ||
                ::chmod(writable[i].c_str(), modes[i] | S_IWUSR) != 0) {
                return false;
            }
        }
        return true;
    };

    const bool ran = RunAsOrdinaryUser(dir.Path(), [&] {
        if (!setModes()) {
            return false;
        }
        // What the kernel makes of a write to a writable file with the same bits.
        for (const auto& path : writable) {
            const int file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            const bool written = file >= 0 && ::pwrite(file, "DIV3", 4, 112) == 4;
            if (file < 0 || ::close(file) != 0 || !written) {
                return false;
            }
        }
        TPosixFileServices services;
        TFileDates dates;
        TBatchTally tally;
        const TRunOptions options{.ProcessReadOnly = true};
        TBatchContext context{services, options, dates, tally};
        RunBatch(readOnly, context);
        return tally.Processed == static_cast<std::int32_t>(modes.size());
    });
    ASSERT_TRUE(ran);

    for (std::size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << std::oct << modes[i]);
        EXPECT_EQ(CodeAt(readOnly[i]), "DIV3");
        EXPECT_EQ(ModeOf(readOnly[i]), ModeOf(writable[i]) & ~S_IWUSR);
    }
    // The test shows something only where the write cleared a bit.
    EXPECT_EQ(ModeOf(writable[0]), 0755u);
}

} // namespace
} // namespace fourmend
