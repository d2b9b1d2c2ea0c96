// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviBytes.h"
#include "BatchRun.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"
#include "Report.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

constexpr std::uint32_t Writable = TMemoryFileServices::ArchiveBit;
// Read-only together with another attribute, so that the whole word has to come back.
constexpr std::uint32_t ReadOnly =
    TMemoryFileServices::ArchiveBit | TMemoryFileServices::ReadOnlyBit;

constexpr TFileTime OldTime{.Seconds = 1'300'000'000, .Nanoseconds = 123'456'789};

// A file of the fixture as it is made.
struct TFixtureFile {
    std::string Name;
    std::string Code;
    std::size_t Size;
    std::uint32_t Word;
};

// Makes the fixture's files in `files` and returns the selection of them.
std::vector<std::string> Make(TMemoryFileServices& files,
                              const std::vector<TFixtureFile>& fixture) {
    std::vector<std::string> selection;
    for (const auto& file : fixture) {
        files.AddFile(file.Name, AviBytes(file.Code, file.Size), file.Word, OldTime);
        selection.push_back(file.Name);
    }
    return selection;
}

// How many files the tally counts, each under exactly one of these counters.
std::int32_t FilesCounted(const TBatchTally& tally) {
    return tally.Processed + tally.AlreadyRight + tally.NotOpened + tally.NotValid +
           tally.ReadOnlySkipped;
}

struct TStopCase {
    const char* Name;
    TCall Call;
    int Occurrence;
    TFileError Fault;
    const char* Message;
    TBatchTally Tally;
    bool SecondFileRewritten;
    std::size_t BytesWrittenBeforeFault = 0;
};

// The second file is read-only and carries "div3"; the first already carries "DIV3".
TEST(RunBatchStops, EachFailingStepStopsTheRunAndCleansUp) {
    const std::vector<TStopCase> cases = {
        {"file query",
         TCall::GetInfo,
         2,
         TFileError::Unlisted(5),
         "I/O error 5",
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"read",
         TCall::ReadAt,
         2,
         TFileError::Unlisted(23),
         "I/O error 23",
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"short read",
         TCall::ReadAt,
         2,
         TFileError::FromTable(ecReadBeyondEndOfFile),
         "Read beyond end of file",
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"write",
         TCall::WriteAt,
         1,
         TFileError::FromTable(ecFileAccessDenied),
         "File access denied",
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .AlreadyRight = 1},
         false},
        {"short write",
         TCall::WriteAt,
         1,
         TFileError::FromTable(ecDiskFull),
         "Disk full",
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .AlreadyRight = 1},
         false},
        {"write that moved two bytes",
         TCall::WriteAt,
         1,
         TFileError::FromTable(ecDiskFull),
         "Disk full",
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .AlreadyRight = 1},
         false,
         2},
        {"close after reading",
         TCall::Close,
         1,
         TFileError::Unlisted(5),
         "I/O error 5",
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"close after writing",
         TCall::Close,
         2,
         TFileError::Unlisted(5),
         "I/O error 5",
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .Processed = 1, .AlreadyRight = 1},
         true},
    };
    const std::vector<TFixtureFile> fixture = {{"a.avi", "DIV3", 512, Writable},
                                               {"b.avi", "div3", 512, ReadOnly},
                                               {"c.avi", "div3", 512, Writable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryFileServices files;
        const auto selection = Make(files, fixture);
        const auto before = files.BytesOf("b.avi");
        TFaultyFileServices faulty(files, c.Call, c.Occurrence, c.Fault);
        faulty.BytesWrittenBeforeFault = c.BytesWrittenBeforeFault;
        TFileDates dates;
        dates.CaptureDates(files, selection);
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{faulty, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};

        try {
            RunBatch(selection, context);
            ADD_FAILURE() << "the run was not stopped";
        } catch (const EInOutError& error) {
            EXPECT_STREQ(error.what(), c.Message);
            EXPECT_EQ(error.Error, c.Fault);
        }
        EXPECT_EQ(tally, c.Tally);
        EXPECT_EQ(BuildReport(tally, true).rfind(std::string(ErrorStart) + "\r\n", 0), 0u);
        EXPECT_TRUE(faulty.OpenHandles.empty());
        EXPECT_EQ(files.OpenHandleCount(), 0u);
        EXPECT_EQ(files.WordOf("b.avi"), ReadOnly);
        EXPECT_EQ(files.LastWriteOf("b.avi"), OldTime);
        EXPECT_EQ(CodeIn(files.BytesOf("b.avi")), c.SecondFileRewritten ? "DIV3" : "div3");
        EXPECT_EQ(CodeIn(files.BytesOf("c.avi")), "div3");
        ASSERT_FALSE(outcomes.empty());
        EXPECT_EQ(outcomes.back().Kind, TFileOutcomeKind::foStopped);
        EXPECT_EQ(outcomes.back().Error->Message, c.Message);
        EXPECT_EQ(outcomes.back().CodeWritten.has_value(), c.SecondFileRewritten);
        if (!c.SecondFileRewritten) {
            EXPECT_EQ(files.BytesOf("b.avi"), before);
        }
    }
}

// Fails the 1st, 2nd, 3rd ... call of a run over files in varied states until a run meets no
// fault, and checks after every run that no file was damaged or left open or writable, and that
// the tally counts each file dealt with once. A failing write moves half of its bytes first.
void SweepFaults(bool persistent) {
    const std::vector<TFixtureFile> fixture = {
        {"captured.avi", "DIV3", 512, Writable}, {"new.avi", "div3", 600, Writable},
        {"other.avi", "XVID", 300, Writable},    {"readonly.avi", "div3", 512, ReadOnly},
        {"short.avi", "div3", 100, Writable},    {"readonly-captured.avi", "DIV3", 220, ReadOnly},
    };
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE("failing call " + std::to_string(failAt));
        TMemoryFileServices files;
        const auto selection = Make(files, fixture);
        TFileDates dates;
        dates.CaptureDates(files, selection);

        TFaultyFileServices faulty(files);
        faulty.FailAt = failAt;
        faulty.Persistent = persistent;
        faulty.BytesWrittenBeforeFault = 2;
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{faulty, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};
        bool stopped = false;
        try {
            RunBatch(selection, context);
        } catch (const EInOutError&) {
            stopped = true;
        }

        std::int32_t changed = 0;
        for (std::size_t i = 0; i < selection.size(); ++i) {
            SCOPED_TRACE(selection[i]);
            const auto& file = fixture[i];
            const auto before = AviBytes(file.Code, file.Size);
            const auto& after = files.BytesOf(selection[i]);
            const bool rewritten = after != before;
            if (rewritten) {
                ++changed;
                ASSERT_EQ(after, WithCode(before, "DIV3"));
            }
            // A file left with its old bytes has its old date too, unless it says why not.
            const bool dateReported = i < outcomes.size() && outcomes[i].DateError;
            if (!rewritten && !dateReported) {
                EXPECT_EQ(files.LastWriteOf(selection[i]), OldTime);
            }
            const bool restoreFailed =
                std::count(faulty.PathsWhoseAttributesFailed.begin(),
                           faulty.PathsWhoseAttributesFailed.end(), selection[i]) > 0;
            if (!restoreFailed) {
                EXPECT_EQ(files.WordOf(selection[i]), file.Word);
            }
            if (i < outcomes.size()) {
                EXPECT_EQ(outcomes[i].AttributeError.has_value(), restoreFailed);
            }
            if (i < outcomes.size() && outcomes[i].Kind != TFileOutcomeKind::foStopped) {
                EXPECT_EQ(outcomes[i].Kind == TFileOutcomeKind::foRewritten, rewritten);
            }
        }
        EXPECT_TRUE(faulty.OpenHandles.empty());
        EXPECT_EQ(files.OpenHandleCount(), 0u);

        EXPECT_EQ(stopped,
                  !outcomes.empty() && outcomes.back().Kind == TFileOutcomeKind::foStopped);
        const auto dealtWith = static_cast<std::int32_t>(outcomes.size());
        if (stopped) {
            // The stopped file counts once its code was read, or not at all.
            EXPECT_GE(FilesCounted(tally), dealtWith - 1);
            EXPECT_LE(FilesCounted(tally), dealtWith);
        } else {
            EXPECT_EQ(outcomes.size(), selection.size());
            EXPECT_EQ(FilesCounted(tally), dealtWith);
        }
        EXPECT_EQ(tally.Processed, changed);
        const std::string report = BuildReport(tally, stopped);
        EXPECT_NE(report.find(std::to_string(changed) + " files were processed correctly.\r\n"),
                  std::string::npos);

        if (faulty.FailedCalls.empty()) {
            EXPECT_EQ(tally, (TBatchTally{.CapturedBefore = 2,
                                          .NewCompressedBefore = 2,
                                          .Processed = 2,
                                          .AlreadyRight = 2,
                                          .NotValid = 2}));
            break;
        }
        ASSERT_LT(failAt, 200) << "the sweep does not end";
    }
}

TEST(RunBatchFaultSweep, AFaultThatHappensOnce) {
    SweepFaults(false);
}

TEST(RunBatchFaultSweep, AFaultThatPersists) {
    SweepFaults(true);
}

struct TRestoreCase {
    const char* Name;
    TCall Call;
    std::optional<TFileError> DateError;
    std::optional<TFileError> AttributeError;
    std::uint32_t WordAfter;
    bool DateBack;
    int Occurrence = 1;
};

// A read-only file carrying "div3", rewritten with its date kept: what cannot be given back to it
// is reported with the file, which still counts as processed, and counted for the report.
TEST(RunBatchRestores, ADateOrAttributeThatCannotBeGivenBackIsReported) {
    const TFileError denied = TFileError::FromTable(ecFileAccessDenied);
    const std::vector<TRestoreCase> cases = {
        {"date not set", TCall::SetFileTimes, denied, std::nullopt, ReadOnly, false},
        // The run gives the file the date it had when opened: kept all the same.
        {"date not read at selection", TCall::GetLastWriteTime, std::nullopt, std::nullopt,
         ReadOnly, true},
        // Set, but whether it took cannot be told: not counted as kept.
        {"date not read back", TCall::GetInfo, denied, std::nullopt, ReadOnly, true, 3},
        {"attribute not set back", TCall::SetAttributes, std::nullopt, denied, Writable, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryFileServices files;
        const auto selection = Make(files, {{"ro.avi", "div3", 512, ReadOnly}});
        TFaultyFileServices faulty(files, c.Call, c.Occurrence, denied);
        TFileDates dates;
        dates.CaptureDates(faulty, selection);
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{faulty, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};
        RunBatch(selection, context);

        EXPECT_EQ(tally, (TBatchTally{.NewCompressedBefore = 1, .Processed = 1}));
        EXPECT_EQ(context.RestoreFailures,
                  (TRestoreFailures{.Dates = c.DateError ? 1 : 0,
                                    .Attributes = c.AttributeError ? 1 : 0}));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].Kind, TFileOutcomeKind::foRewritten);
        EXPECT_EQ(outcomes[0].DateError, c.DateError);
        EXPECT_EQ(outcomes[0].AttributeError, c.AttributeError);
        EXPECT_EQ(CodeIn(files.BytesOf("ro.avi")), "DIV3");
        EXPECT_EQ(files.WordOf("ro.avi"), c.WordAfter);
        EXPECT_EQ(files.LastWriteOf("ro.avi") == OldTime, c.DateBack);
    }
}

struct TShareCase {
    const char* Name;
    TMemoryFileServices::TDateKeeping Keeping;
    std::optional<TFileError> DateError;
    std::optional<TDateStep> Rounding;
    // None where the share kept the date the write gave the file.
    std::optional<TFileTime> DateAfter;
};

// A share may answer a date given back with success and keep it rounded, or not at all. Each
// file's date is read back through the file: one not kept is a restore failure; one rounded is
// kept, and its outcome says in what steps. The run goes on either way, and the last-access
// time goes back as the run found it.
TEST(RunBatchRestores, ADateCountsAsKeptOnlyWhenTheFileShowsIt) {
    using enum TMemoryFileServices::TDateKeeping;
    constexpr TFileTime OddTime{.Seconds = 1'300'000'001, .Nanoseconds = 500'000'000};
    const std::vector<TShareCase> cases = {
        {"kept exactly", dkExact, std::nullopt, std::nullopt, OddTime},
        {"FAT behind the share", dkTwoSecondSteps, std::nullopt, TDateStep::dsTwoSeconds,
         TFileTime{.Seconds = 1'300'000'000}},
        // As a FUSE share on libfuse 2 does with a change of the last-write time alone.
        {"a share that answers success and keeps nothing", dkIgnored, DateNotKeptError(),
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryFileServices files;
        files.DateKeeping = c.Keeping;
        for (const std::string name : {"a.avi", "b.avi"}) {
            files.AddFile(name, AviBytes("div3", 512), Writable, OddTime);
        }
        const std::vector<std::string> selection = {"a.avi", "b.avi"};
        TFileDates dates;
        dates.CaptureDates(files, selection);
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{
            files, {.KeepFileDate = true}, dates, tally, [&](const TFileOutcome& o) {
                outcomes.push_back(o);
            }};
        RunBatch(selection, context);

        EXPECT_EQ(tally, (TBatchTally{.NewCompressedBefore = 2, .Processed = 2}));
        EXPECT_EQ(context.RestoreFailures, (TRestoreFailures{.Dates = c.DateError ? 2 : 0}));
        ASSERT_EQ(outcomes.size(), 2u);
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(outcome.Path);
            EXPECT_EQ(outcome.Kind, TFileOutcomeKind::foRewritten);
            EXPECT_EQ(outcome.DateError, c.DateError);
            EXPECT_EQ(outcome.DateRounding, c.Rounding);
            const std::string path(outcome.Path);
            if (c.DateAfter) {
                EXPECT_EQ(files.LastWriteOf(path), *c.DateAfter);
                // As the file had it when opened, before the run read the header.
                EXPECT_EQ(files.LastAccessOf(path), TFileTime{});
            } else {
                EXPECT_NE(files.LastWriteOf(path), OddTime);
            }
        }
    }
}

} // namespace
} // namespace fourmend
