// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A run that works on several files at once, over files in memory whose calls are answered after
// pauses of differing length, so that the answers come back in another order than they were
// asked for: what it tells, counts and changes must be what a run of one file after another does.

#include "AviBytes.h"
#include "BatchRun.h"
#include "ForwardingFileServices.h"
#include "MemoryFileServices.h"
#include "OutcomeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <ranges>
#include <set>
#include <thread>

namespace fourmend {
namespace {

using namespace fourmend::testing;

constexpr std::uint32_t Writable = TMemoryFileServices::ArchiveBit;
constexpr std::uint32_t ReadOnly =
    TMemoryFileServices::ArchiveBit | TMemoryFileServices::ReadOnlyBit;
constexpr TFileTime OldTime{.Seconds = 1'300'000'000, .Nanoseconds = 123'456'789};

// Answers each call after a pause of 0.6 to 3 ms that the call's number decides, as a network
// share would, so that every file is slow and the run goes side by side from its fourth file on;
// unless Quick. Notes how many files were open at once at most. Opens of the names in
// DeniedNames fail, as a name on a read-only mount of a writable folder does; ReadAt fails on the
// file opened by FailingRead.
class TJitteryFileServices final : public TForwardingFileServices {
public:
    using TForwardingFileServices::TForwardingFileServices;

    bool Quick = false;
    std::set<std::string> DeniedNames;
    std::string FailingRead;
    // The most files open at once (a read-only file is opened twice).
    int MostOpen = 0;

    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override {
        Pause();
        if (DeniedNames.contains(path)) {
            return TFileError::FromTable(ecFileAccessDenied);
        }
        auto handle = TForwardingFileServices::Open(path, access);
        if (handle) {
            const std::lock_guard lock(OpenLock);
            OpenNames[handle->Value] = path;
            const std::set<std::string> files(std::views::values(OpenNames).begin(),
                                              std::views::values(OpenNames).end());
            MostOpen = std::max(MostOpen, static_cast<int>(files.size()));
            if (path == FailingRead) {
                FailingHandle = handle->Value;
            }
        }
        return handle;
    }

    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override {
        if (file.Value == FailingHandle) {
            return TFileError::Unlisted(5);
        }
        return TForwardingFileServices::ReadAt(file, offset, buffer);
    }

    TFileStatus Close(TFileHandle file) override {
        {
            const std::lock_guard lock(OpenLock);
            OpenNames.erase(file.Value);
        }
        return TForwardingFileServices::Close(file);
    }

private:
    void Before(TCall /*call*/) override { Pause(); }

    void Pause() {
        if (Quick) {
            return;
        }
        const unsigned number = ++Calls;
        std::this_thread::sleep_for(
            std::chrono::microseconds(600 + (number * 2654435761u >> 8) % 2400));
    }

    std::atomic<unsigned> Calls = 0;
    std::mutex OpenLock;
    std::map<std::int64_t, std::string> OpenNames;
    std::atomic<std::int64_t> FailingHandle = -1;
};

// Asks to stop once the run has announced a given number of files.
class TStopAfterAnnounced final : public TInterruption {
public:
    TStopAfterAnnounced(const std::vector<std::size_t>& announced, std::size_t files)
        : Announced(announced), Files(files) {}
    std::optional<int> Requested() const override {
        return Announced.size() >= Files ? std::optional<int>(15) : std::nullopt;
    }

private:
    const std::vector<std::size_t>& Announced;
    std::size_t Files;
};

// What a run told and counted, and what became of the files.
struct TRunSeen {
    std::vector<std::string> Lines;
    std::vector<std::size_t> Announced;
    TBatchTally Tally;
    TRestoreFailures RestoreFailures;
    std::string Stop;
    // Each file's code, attribute word and date afterwards, by name.
    std::vector<std::string> Files;
};

// A fixture of every kind of name a run meets: files to rewrite, already right and not DIV3 at
// all, read-only ones, a folder, a missing name, names met twice (hard links), and a name that
// cannot open its file followed by one that can.
struct TFixture {
    TMemoryFileServices Memory;
    std::vector<std::string> Selection;
    std::set<std::string> Denied;

    TFixture() {
        for (int i = 0; i < 12; ++i) {
            const std::string name = "f" + std::to_string(i) + ".avi";
            Memory.AddFile(name, AviBytes(i % 3 == 0 ? "DIV3" : "div3"),
                           i % 4 == 1 ? ReadOnly : Writable, OldTime);
            Selection.push_back(name);
        }
        Memory.AddFile("xvid.avi", AviBytes("XVID"), Writable, OldTime);
        Memory.AddFolder("folder");
        Memory.AddLink("f2-again.avi", "f2.avi");
        Memory.AddLink("f5-again.avi", "f5.avi");
        Memory.AddFile("x.avi", AviBytes("div3"), Writable, OldTime);
        Memory.AddLink("x-denied.avi", "x.avi");
        Memory.AddLink("x-denied-too.avi", "x.avi");
        Denied = {"x-denied.avi", "x-denied-too.avi"};
        // Names of one file stand close together and far apart, before and after it.
        Selection.insert(Selection.begin() + 3, "f2-again.avi");
        Selection.insert(Selection.begin(), "f5-again.avi");
        for (const char* name : {"xvid.avi", "folder", "gone.avi", "x-denied.avi",
                                 "x-denied-too.avi", "x.avi", "f2.avi"}) {
            Selection.push_back(name);
        }
    }

    // Each file's code, attribute word and date, by name.
    std::vector<std::string> FilesNow() const {
        std::vector<std::string> files;
        for (const std::string& name : Memory.AllNames()) {
            if (name != "folder") {
                const TFileTime date = Memory.LastWriteOf(name);
                files.push_back(name + " " + CodeIn(Memory.BytesOf(name)) + " " +
                                std::to_string(Memory.WordOf(name)) + " " +
                                std::to_string(date.Seconds) + "." +
                                std::to_string(date.Nanoseconds));
            }
        }
        return files;
    }

    // Runs over the selection with `jobs` files at once, asked to stop once `stopAfter` files were
    // announced (0: never), with reads of `failingRead` failing.
    TRunSeen Run(std::size_t jobs, std::size_t stopAfter = 0, const std::string& failingRead = {},
                 bool quick = false) {
        TJitteryFileServices services(Memory);
        services.Quick = quick;
        services.DeniedNames = Denied;
        services.FailingRead = failingRead;
        TFileDates dates;
        dates.CaptureDates(services, Selection);
        TRunSeen seen;
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true, .Jobs = jobs};
        TBatchContext context{
            services, options, dates, seen.Tally,
            [&](const TFileOutcome& outcome) { seen.Lines.push_back(DescribeOutcome(outcome)); }};
        const TStopAfterAnnounced interruption(seen.Announced, stopAfter);
        if (stopAfter > 0) {
            context.Interruption = &interruption;
        }
        context.OnFileStarting = [&](std::size_t index) { seen.Announced.push_back(index); };
        try {
            RunBatch(Selection, context);
        } catch (const EInterrupted& stop) {
            seen.Stop = "interrupted by " + std::to_string(stop.Signal);
        } catch (const EInOutError& stop) {
            seen.Stop = stop.what();
        }
        seen.RestoreFailures = context.RestoreFailures;
        seen.Files = FilesNow();
        EXPECT_EQ(Memory.OpenHandleCount(), 0u);
        if (quick) {
            EXPECT_EQ(services.MostOpen, 1) << "quick files went side by side";
        } else if (jobs > 1) {
            EXPECT_GE(services.MostOpen, 2) << "the run never had two files open at once";
        }
        EXPECT_LE(services.MostOpen, static_cast<int>(jobs));
        return seen;
    }
};

TEST(SideBySideRun, TellsCountsAndChangesWhatARunOfOneFileAfterAnotherDoes) {
    TFixture oneAfterAnother;
    const TRunSeen expected = oneAfterAnother.Run(1);
    ASSERT_EQ(expected.Lines.size(), oneAfterAnother.Selection.size());
    EXPECT_EQ(expected.Lines.front(), "f5-again.avi: div3 -> DIV3");
    EXPECT_EQ(expected.Lines.back(), "f2.avi: same file as f2.avi, skipped");
    EXPECT_EQ(expected.Lines[expected.Lines.size() - 2], "x.avi: div3 -> DIV3");

    for (const std::size_t jobs : {std::size_t{2}, std::size_t{5}, std::size_t{16}}) {
        SCOPED_TRACE(jobs);
        TFixture sideBySide;
        const TRunSeen seen = sideBySide.Run(jobs);
        EXPECT_EQ(seen.Lines, expected.Lines);
        EXPECT_EQ(seen.Announced, expected.Announced);
        EXPECT_EQ(seen.Tally, expected.Tally);
        EXPECT_EQ(seen.RestoreFailures, expected.RestoreFailures);
        EXPECT_EQ(seen.Files, expected.Files);
        EXPECT_EQ(seen.Stop, "");
    }
    // Files that answer quickly, as on a local disk, go one after another all the same.
    TFixture quick;
    const TRunSeen seen = quick.Run(16, 0, {}, /*quick=*/true);
    EXPECT_EQ(seen.Lines, expected.Lines);
    EXPECT_EQ(seen.Files, expected.Files);
}

// Whatever stops the run, every file it started is finished and told of in order, no file is
// started after the stop, and every file not told of is as it was.
TEST(SideBySideRun, AStopFinishesTheFilesInFlightAndStartsNoMore) {
    const std::vector<std::string> before = TFixture().FilesNow();

    struct TStopCase {
        const char* Name;
        std::size_t StopAfter; // announced files before an interruption; 0: none
        std::string FailingRead;
        std::string Stop;
    };
    const std::vector<TStopCase> cases = {
        {"interruption", 9, "", "interrupted by 15"},
        {"read error", 0, "f6.avi", "I/O error 5"},
    };
    for (const auto& stopCase : cases) {
        SCOPED_TRACE(stopCase.Name);
        TFixture fixture;
        const TRunSeen seen = fixture.Run(4, stopCase.StopAfter, stopCase.FailingRead);
        EXPECT_EQ(seen.Stop, stopCase.Stop);
        ASSERT_EQ(seen.Lines.size(), seen.Announced.size()) << "a file started was not told of";
        for (std::size_t i = 0; i < seen.Announced.size(); ++i) {
            EXPECT_EQ(seen.Announced[i], i);
        }
        EXPECT_LT(seen.Announced.size(), fixture.Selection.size());
        EXPECT_EQ(seen.Tally.Processed,
                  static_cast<std::int32_t>(std::count_if(
                      seen.Lines.begin(), seen.Lines.end(),
                      [](const std::string& line) { return line.ends_with("div3 -> DIV3"); })));
        // A file is rewritten, with its date and attribute back, or as it was.
        ASSERT_EQ(seen.Files.size(), before.size());
        for (std::size_t i = 0; i < seen.Files.size(); ++i) {
            if (seen.Files[i] != before[i]) {
                std::string rewritten = before[i];
                const auto code = rewritten.find(" div3 ");
                ASSERT_NE(code, std::string::npos) << seen.Files[i];
                EXPECT_EQ(seen.Files[i], rewritten.replace(code, 6, " DIV3 "));
            }
        }
    }
}

} // namespace
} // namespace fourmend
