// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Whoever may write to a folder can swap a name for a link to another file, a folder or a pipe
// while a run works on it. These tests swap names during real runs and check that nothing but
// the file that was looked at changes.

#include "BatchRun.h"
#include "FaultyFileServices.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

constexpr time_t OldTime = 1'300'000'000;
constexpr time_t VictimTime = 1'200'000'000;

struct TRunResult {
    TBatchTally Tally;
    std::vector<TFileOutcome> Outcomes;
};

TRunResult RunOver(TFileServices& services, const std::vector<std::string>& selection,
                   const TRunOptions& options) {
    TPosixFileServices real;
    TFileDates dates;
    dates.CaptureDates(real, selection);
    TRunResult result;
    TBatchContext context{services, options, dates, result.Tally,
                          [&](const TFileOutcome& o) { result.Outcomes.push_back(o); }};
    RunBatch(selection, context);
    return result;
}

// Puts `make` in place of `path` at once, through a name of its own renamed over it.
void ReplaceAtomically(const std::string& path,
                       const std::function<void(const std::string&)>& make) {
    const std::string staged = path + ".staged";
    ::unlink(staged.c_str());
    make(staged);
    ASSERT_EQ(::rename(staged.c_str(), path.c_str()), 0) << path;
}

void MakeAvi(const std::string& path, const std::string& code, mode_t mode, time_t time) {
    WriteFile(path, AviBytes(code));
    SetModificationTime(path, time);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// A second thread flips a name between a read-only file of the folder's writer and a link to a
// private file of the user, thousands of times, while runs that process read-only files and
// keep dates go on. The private file already carries the target code, so no run ever has
// reason to change it: its mode, date and bytes must stay as they are.
TEST(SwappedName, ARacingSwapToALinkNeverChangesTheFileLinkedTo) {
    TTempDir dir;
    const std::string victim = dir.File("private.avi");
    const std::string decoy = dir.File("decoy.avi");
    const std::string shared = dir.File("shared.avi");
    MakeAvi(victim, "DIV3", 0600, VictimTime);
    MakeAvi(decoy, "div3", 0557, OldTime);
    const auto victimBytes = ReadFile(victim);

    std::atomic<bool> done = false;
    std::thread flipper([&] {
        for (bool toLink = true; !done; toLink = !toLink) {
            ReplaceAtomically(shared, [&](const std::string& staged) {
                if (toLink) {
                    ASSERT_EQ(::symlink(victim.c_str(), staged.c_str()), 0);
                } else {
                    ASSERT_EQ(::link(decoy.c_str(), staged.c_str()), 0);
                }
            });
        }
    });

    TPosixFileServices services;
    const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
    int rewritten = 0;
    int changed = 0;
    for (int run = 0; run < 4000; ++run) {
        const auto result = RunOver(services, {shared}, options);
        ASSERT_EQ(result.Outcomes.size(), 1u);
        rewritten += result.Outcomes[0].Kind == TFileOutcomeKind::foRewritten;
        changed += result.Outcomes[0].Kind == TFileOutcomeKind::foChanged;
        if (result.Outcomes[0].Kind == TFileOutcomeKind::foRewritten) {
            // The decoy is made ready for the next rewrite, through its own name.
            ASSERT_EQ(::chmod(decoy.c_str(), 0644), 0);
            MakeAvi(decoy, "div3", 0557, OldTime);
        }
        ASSERT_EQ(ModeOf(victim), 0600u) << "after run " << run;
    }
    done = true;
    flipper.join();

    EXPECT_EQ(ModeOf(victim), 0600u);
    EXPECT_EQ(StatOf(victim).st_mtim.tv_sec, VictimTime);
    EXPECT_EQ(ReadFile(victim), victimBytes);
    EXPECT_EQ(ModeOf(decoy), 0557u);
    // Both ways through a run were taken, or the race tested nothing.
    EXPECT_GT(rewritten, 0);
    std::printf("%d of 4000 runs rewrote the decoy, %d met a changed name\n", rewritten, changed);
}

enum class TSwapTo { Link, Folder, Pipe };

struct TSwapCase {
    const char* Name;
    TSwapTo To;
    mode_t Mode;           // of the file looked at
    int OpenBeforeSwap;    // how many opens of the file go through before the swap
    TFileOutcomeKind Kind; // what the run says of it
};

// The name is swapped at a fixed point, just before an open; the swapped-in thing keeps all it
// had, the file looked at is not written, and the run goes on to the next file.
TEST(SwappedName, ASwapBeforeAnOpenLeavesEverythingAsItWasAndTheRunGoesOn) {
    using enum TFileOutcomeKind;
    const std::vector<TSwapCase> cases = {
        {"writable file, link to a private file", TSwapTo::Link, 0644, 0, foChanged},
        {"writable file, folder", TSwapTo::Folder, 0644, 0, foNotOpened},
        {"writable file, pipe", TSwapTo::Pipe, 0644, 0, foChanged},
        {"read-only file, link to a private file", TSwapTo::Link, 0444, 0, foChanged},
        {"read-only file, folder", TSwapTo::Folder, 0444, 0, foChanged},
        {"read-only file, pipe", TSwapTo::Pipe, 0444, 0, foChanged},
        {"read-only file cleared, then link", TSwapTo::Link, 0444, 1, foChanged},
        {"read-only file cleared, then folder", TSwapTo::Folder, 0444, 1, foNotOpened},
        {"read-only file cleared, then pipe", TSwapTo::Pipe, 0444, 1, foChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        const std::string name = dir.File("a.avi");
        const std::string moved = dir.File("moved.avi");
        const std::string victim = dir.File("private.avi");
        const std::string next = dir.File("next.avi");
        MakeAvi(name, "div3", c.Mode, OldTime);
        MakeAvi(victim, "div3", 0600, VictimTime);
        MakeAvi(next, "div3", 0644, OldTime);
        const auto victimBytes = ReadFile(victim);

        TPosixFileServices real;
        TFaultyFileServices swapping(real);
        int opens = 0;
        swapping.OnCall = [&](TCall call) {
            if (call != TCall::Open || opens++ != c.OpenBeforeSwap) {
                return;
            }
            ASSERT_EQ(::rename(name.c_str(), moved.c_str()), 0);
            switch (c.To) {
            case TSwapTo::Link:
                ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
                break;
            case TSwapTo::Folder:
                ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
                break;
            case TSwapTo::Pipe:
                ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
                break;
            }
        };
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        const auto result = RunOver(swapping, {name, next}, options);

        ASSERT_EQ(result.Outcomes.size(), 2u);
        EXPECT_EQ(result.Outcomes[0].Kind, c.Kind);
        EXPECT_EQ(result.Outcomes[1].Kind, foRewritten);
        EXPECT_EQ(result.Tally.NotOpened, 1);
        EXPECT_EQ(result.Tally.Processed, 1);
        EXPECT_TRUE(swapping.OpenHandles.empty());

        // The file that was looked at keeps its code, mode and date.
        EXPECT_EQ(CodeAt(moved), "div3");
        EXPECT_EQ(ModeOf(moved), c.Mode);
        EXPECT_EQ(StatOf(moved).st_mtim.tv_sec, OldTime);
        // What was swapped in is as it was.
        EXPECT_EQ(ReadFile(victim), victimBytes);
        EXPECT_EQ(ModeOf(victim), 0600u);
        EXPECT_EQ(StatOf(victim).st_mtim.tv_sec, VictimTime);
        struct stat swappedIn {};
        ASSERT_EQ(::lstat(name.c_str(), &swappedIn), 0);
        if (c.To == TSwapTo::Folder) {
            EXPECT_EQ(swappedIn.st_mode & 07777, 0755u);
        } else if (c.To == TSwapTo::Pipe) {
            EXPECT_EQ(swappedIn.st_mode & 07777, 0644u);
        }
    }
}

// The dates are noted when the selection is made (the window) or before the run (the command
// line); whoever may write to the folder can swap names in between. A date goes back only to the
// file it was noted for; any other file the name reaches then keeps the date it had when the run
// opened it; so does a file moved to a name that reached no file when the dates were noted.
TEST(SwappedName, ANameSwappedAfterItsDateWasNotedKeepsTheDateOfTheFileItNowReaches) {
    constexpr time_t FirstTime = 1'100'000'000;
    constexpr time_t SecondTime = 1'200'000'000;
    constexpr time_t NewcomerTime = 1'300'000'000;
    enum class TSwap { NewFileMovedOverTheFirst, NamesExchanged, NewFileMovedToAFreeName };
    for (const auto swap :
         {TSwap::NewFileMovedOverTheFirst, TSwap::NamesExchanged, TSwap::NewFileMovedToAFreeName}) {
        SCOPED_TRACE(static_cast<int>(swap));
        TTempDir dir;
        const std::string first = dir.File("a.avi");
        const std::string second = dir.File("b.avi");
        const std::string newcomer = dir.File("new.avi");
        MakeAvi(first, "div3", 0644, FirstTime);
        MakeAvi(second, "div3", 0644, SecondTime);
        MakeAvi(newcomer, "div3", 0644, NewcomerTime);
        // Further names of the first two files, which stay whatever happens to theirs.
        const std::string firstFile = dir.File("first-file.avi");
        const std::string secondFile = dir.File("second-file.avi");
        ASSERT_EQ(::link(first.c_str(), firstFile.c_str()), 0);
        ASSERT_EQ(::link(second.c_str(), secondFile.c_str()), 0);

        TPosixFileServices services;
        TFileDates dates;
        if (swap == TSwap::NewFileMovedToAFreeName) {
            ASSERT_EQ(::unlink(first.c_str()), 0);
        }
        dates.CaptureDates(services, {first, second});
        if (swap != TSwap::NamesExchanged) {
            ASSERT_EQ(::rename(newcomer.c_str(), first.c_str()), 0);
        } else {
            ASSERT_EQ(::rename(first.c_str(), newcomer.c_str()), 0);
            ASSERT_EQ(::rename(second.c_str(), first.c_str()), 0);
            ASSERT_EQ(::rename(newcomer.c_str(), second.c_str()), 0);
        }
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        const TRunOptions options{.KeepFileDate = true};
        TBatchContext context{services, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};
        RunBatch({first, second}, context);

        EXPECT_EQ(tally.Processed, 2);
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_FALSE(outcomes[0].DateError);
        EXPECT_FALSE(outcomes[1].DateError);
        if (swap != TSwap::NamesExchanged) {
            EXPECT_EQ(StatOf(first).st_mtim.tv_sec, NewcomerTime);
            EXPECT_EQ(CodeAt(first), "DIV3");
            EXPECT_EQ(CodeAt(firstFile), "div3");
            EXPECT_EQ(StatOf(firstFile).st_mtim.tv_sec, FirstTime);
        } else {
            EXPECT_EQ(StatOf(firstFile).st_mtim.tv_sec, FirstTime);
            EXPECT_EQ(CodeAt(firstFile), "DIV3");
        }
        EXPECT_EQ(StatOf(secondFile).st_mtim.tv_sec, SecondTime);
        EXPECT_EQ(CodeAt(secondFile), "DIV3");
    }
}

} // namespace
} // namespace fourmend
