// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A folder walk that lists several folders at once, over folders in memory whose calls are
// answered after pauses of differing length, so that the answers come back in another order than
// they were asked for: what it finds, and the problems it meets, must be what a walk of one
// folder after another finds and meets, in the same order.

#include "AviBytes.h"
#include "FolderWalk.h"
#include "ForwardingFileServices.h"
#include "MemoryFileServices.h"
#include "OutcomeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Answers each call after a pause of 0 to 3 ms that the call's number decides, as a network share
// would, unless Quick; notes how many calls were answered at once at most, whether any came from
// another thread than the one that made the services, how many folders were open at once at
// most, and how many folders were opened.
class TJitteryFolderServices final : public TForwardingFileServices {
public:
    using TForwardingFileServices::TForwardingFileServices;

    bool Quick = false;
    std::atomic<int> MostCallsAtOnce = 0;
    std::atomic<int> MostFoldersOpen = 0;
    std::atomic<int> FoldersOpen = 0;
    std::atomic<int> FoldersOpened = 0;
    std::atomic<int> Calls = 0;
    std::atomic<bool> CalledElsewhere = false;

    TFileResult<TOpenedFolder> OpenFolder(const std::string& path) override {
        auto opened = TForwardingFileServices::OpenFolder(path);
        if (opened) {
            NoteOpened();
        }
        return opened;
    }
    TFileResult<TChildFolder> OpenChildFolder(TFolderHandle parent,
                                              const std::string& name) override {
        auto child = TForwardingFileServices::OpenChildFolder(parent, name);
        if (child && *child) {
            NoteOpened();
        }
        return child;
    }
    TFileStatus CloseFolder(TFolderHandle folder) override {
        --FoldersOpen;
        return TForwardingFileServices::CloseFolder(folder);
    }

private:
    void NoteOpened() {
        ++FoldersOpened;
        Raise(MostFoldersOpen, ++FoldersOpen);
    }

    static void Raise(std::atomic<int>& most, int now) {
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    }

    void Before(TCall /*call*/) override {
        const unsigned number = static_cast<unsigned>(++Calls);
        if (std::this_thread::get_id() != Maker) {
            CalledElsewhere = true;
        }
        if (Quick) {
            return;
        }
        Raise(MostCallsAtOnce, ++AtOnce);
        std::this_thread::sleep_for(std::chrono::microseconds((number * 2654435761u >> 8) % 3000));
        --AtOnce;
    }

    std::atomic<int> AtOnce = 0;
    const std::thread::id Maker = std::this_thread::get_id();
};

// Asks to stop once the walk has opened a given number of folders; notes whether it was asked on
// another thread than the test's.
class TStopAfterFolders final : public TInterruption {
public:
    TStopAfterFolders(const TJitteryFolderServices& services, int folders)
        : Services(services), Folders(folders) {}
    std::optional<int> Requested() const override {
        if (std::this_thread::get_id() != Caller) {
            AskedElsewhere = true;
        }
        if (Folders > 0 && Services.FoldersOpened >= Folders) {
            if (OpenedAtStop < 0) {
                OpenedAtStop = Services.FoldersOpened;
            }
            return 15;
        }
        return std::nullopt;
    }

    mutable std::atomic<bool> AskedElsewhere = false;
    // How many folders had been opened when the walk was first told to stop.
    mutable int OpenedAtStop = -1;

private:
    const TJitteryFolderServices& Services;
    int Folders;
    std::thread::id Caller = std::this_thread::get_id();
};

// What a walk found and told.
struct TWalkSeen {
    std::vector<std::string> Paths;
    std::vector<std::optional<TFileIdentity>> Identities;
    std::vector<std::string> Problems;
    std::vector<std::size_t> Found;
    bool ToldElsewhere = false;
    std::string Stop;
};

// A tree with every case a walk meets: AVI files and other files, subfolders several deep and
// many side by side, folders without files, links to files and to folders, a folder that cannot
// be opened, a folder swapped for a link while the walk goes on, an entry of unknown kind, a
// second name of a folder the walk is inside, and named items that are no folders.
struct TFixture {
    TMemoryFileServices Memory;
    std::vector<std::string> Named = {"one.avi", "top", "gone", "closed", "top/deep"};

    TFixture() {
        Memory.BatchSize = 2;
        Memory.AddFile("one.avi", AviBytes("div3"));
        for (const char* folder :
             {"top", "top/deep", "top/deep/er", "top/deep/er/est", "top/wide", "top/empty",
              "top/swapped", "top/closed", "top/kind", "top/kind/dark", "elsewhere", "closed"}) {
            Memory.AddFolder(folder);
        }
        for (const char* file :
             {"top/c.avi", "top/A.avi", "top/b.AVI", "top/notes.txt", "top/deep/d.avi",
              "top/deep/er/e.avi", "top/deep/er/est/f.avi", "top/deep/er/est/g.avi",
              "top/swapped/lost.avi", "top/closed/h.avi", "top/kind/k.avi", "elsewhere/far.avi",
              "closed/x.avi"}) {
            Memory.AddFile(file, AviBytes("div3"));
        }
        for (int i = 0; i < 12; ++i) {
            const std::string folder = "top/wide/" + std::to_string(i);
            Memory.AddFolder(folder);
            Memory.AddFile(folder + "/w.avi", AviBytes("div3"));
            if (i % 3 == 0) {
                Memory.AddFolder(folder + "/under");
                Memory.AddFile(folder + "/under/u.avi", AviBytes("div3"));
            }
        }
        Memory.AddSymbolicLink("top/linked.avi", "elsewhere/far.avi");
        Memory.AddSymbolicLink("top/to-folder", "elsewhere");
        Memory.AddLink("top/deep/er/again", "top/deep"); // a folder the walk is inside
        Memory.MakeUnreadable("top/closed");
        Memory.MakeUnreadable("closed");
        Memory.MakeKindUnknown("top/kind/dark");
        Memory.BeforeOpenChild = [this](const std::string& path) {
            if (path == "top/swapped" && !Swapped) {
                Swapped = true;
                Memory.Remove("top/swapped");
                Memory.AddSymbolicLink("top/swapped", "elsewhere");
            }
        };
    }

    // Walks the named items with `jobs` folders at once, asked to stop once `stopAfter` folders
    // were opened (0: never).
    TWalkSeen Walk(std::size_t jobs, bool quick = false, int stopAfter = 0) {
        TJitteryFolderServices services(Memory);
        services.Quick = quick;
        const TStopAfterFolders interruption(services, stopAfter);
        const auto caller = std::this_thread::get_id();
        TWalkSeen seen;
        try {
            const auto expanded =
                ExpandFolders(Named, {.Services = services,
                                      .Interruption = &interruption,
                                      .OnFilesFound =
                                          [&](std::size_t found) {
                                              seen.ToldElsewhere |=
                                                  std::this_thread::get_id() != caller;
                                              seen.Found.push_back(found);
                                          },
                                      .Jobs = jobs});
            seen.Paths = expanded.Selection.Paths;
            seen.Identities = expanded.Selection.Identities;
            for (const auto& problem : expanded.Problems) {
                seen.Problems.push_back(DescribeWalkProblem(problem) + " @" +
                                        std::to_string(problem.FilesBefore));
            }
        } catch (const EInterrupted& stop) {
            seen.Stop = "interrupted by " + std::to_string(stop.Signal);
            // The folders being listed were waited for: nothing is opened afterwards.
            const int calls = services.Calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(services.Calls, calls);
            EXPECT_LE(services.FoldersOpened, interruption.OpenedAtStop + static_cast<int>(jobs))
                << "folders were listed after the stop";
        }
        EXPECT_FALSE(interruption.AskedElsewhere) << "the interruption was asked on a worker";
        EXPECT_FALSE(seen.ToldElsewhere) << "OnFilesFound was called on a worker";
        EXPECT_TRUE(std::is_sorted(seen.Found.begin(), seen.Found.end()));
        EXPECT_EQ(services.FoldersOpen, 0);
        EXPECT_EQ(Memory.OpenFolderCount(), 0u);
        if (quick || jobs == 1) {
            EXPECT_FALSE(services.CalledElsewhere) << "folders went side by side";
        } else if (stopAfter == 0) {
            EXPECT_GE(services.MostCallsAtOnce, 2) << "no two folders were listed at once";
        }
        // The folders on the way down (four at most here), and two for each job and one more.
        EXPECT_LE(services.MostFoldersOpen, 4 + 2 * static_cast<int>(jobs) + 1);
        return seen;
    }

    bool Swapped = false;
};

std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/',
                 static_cast<char>(std::filesystem::path::preferred_separator));
    return path;
}

TEST(SideBySideWalk, FindsAndMeetsWhatAWalkOfOneFolderAfterAnotherDoes) {
    TFixture oneAfterAnother;
    const TWalkSeen expected = oneAfterAnother.Walk(1);
    ASSERT_EQ(expected.Paths.size(), 30u);
    EXPECT_EQ(expected.Paths.front(), "one.avi");
    EXPECT_EQ(expected.Paths[1], Native("top/A.avi"));
    EXPECT_EQ(expected.Paths[4], Native("top/deep/d.avi"));
    EXPECT_EQ(expected.Paths.back(), "top/deep" + Native("/er/est/g.avi")); // as named
    EXPECT_EQ(expected.Problems,
              (std::vector<std::string>{
                  Native("top/linked.avi") + ": link, not followed, skipped @1",
                  Native("top/closed") + ": cannot open: File access denied @4",
                  Native("top/kind/dark") + ": cannot open: File access denied @8",
                  Native("top/swapped") + ": folder changed while being looked in, skipped @9",
                  "closed: cannot open: File access denied @26",
              }));
    EXPECT_EQ(expected.Paths[25], "gone");
    EXPECT_EQ(expected.Found.back(), expected.Paths.size());

    for (const std::size_t jobs : {std::size_t{2}, std::size_t{5}, std::size_t{16}}) {
        SCOPED_TRACE(jobs);
        TFixture sideBySide;
        const TWalkSeen seen = sideBySide.Walk(jobs);
        EXPECT_EQ(seen.Paths, expected.Paths);
        EXPECT_EQ(seen.Identities, expected.Identities);
        EXPECT_EQ(seen.Problems, expected.Problems);
        EXPECT_EQ(seen.Found.back(), expected.Found.back());
        EXPECT_EQ(seen.Stop, "");
    }
    // Folders that list quickly, as on a local disk, go one after another all the same.
    TFixture quick;
    const TWalkSeen seen = quick.Walk(16, /*quick=*/true);
    EXPECT_EQ(seen.Paths, expected.Paths);
    EXPECT_EQ(seen.Problems, expected.Problems);
}

TEST(SideBySideWalk, AStopWaitsForTheFoldersBeingListedAndListsNoMore) {
    for (const int stopAfter : {3, 8, 20}) {
        SCOPED_TRACE(stopAfter);
        TFixture fixture;
        const TWalkSeen seen = fixture.Walk(5, false, stopAfter);
        EXPECT_EQ(seen.Stop, "interrupted by 15");
    }
}

} // namespace
} // namespace fourmend
