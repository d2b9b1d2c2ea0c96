// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BatchRun.h"
#include "FaultyFileServices.h"
#include "OutcomeCount.h"
#include "PosixFileServices.h"
#include "Report.h"
#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// A file of the fixture as it was made.
struct TFixtureFile {
    std::string Name;
    std::string Code;
    std::size_t Size;
    mode_t Mode;
};

// Makes the files anew for every run, and compares them with how they were made.
class TFixture {
public:
    explicit TFixture(std::vector<TFixtureFile> files) : Files(std::move(files)) {}

    std::vector<std::string> Make() {
        std::vector<std::string> selection;
        for (const auto& file : Files) {
            const std::string path = Dir.File(file.Name);
            if (::access(path.c_str(), F_OK) == 0) {
                ::chmod(path.c_str(), 0644);
            }
            WriteFile(path, AviBytes(file.Code, file.Size));
            SetModificationTime(path, OldTime);
            ::chmod(path.c_str(), file.Mode);
            selection.push_back(path);
        }
        return selection;
    }

    static constexpr time_t OldTime = 1'300'000'000;
    TTempDir Dir;
    std::vector<TFixtureFile> Files;
};

TBatchTally CountedFor(const std::string& code, TConversionMode mode) {
    TBatchTally tally;
    TRestoreFailures failures;
    THandlerCode bytes{};
    std::copy(code.begin(), code.end(), bytes.begin());
    CountOutcome(mode, {.Kind = TFileOutcomeKind::foStopped, .CodeFound = bytes}, tally, failures);
    return tally;
}

TBatchTally operator-(TBatchTally a, const TBatchTally& b) {
    a.CapturedBefore -= b.CapturedBefore;
    a.NewCompressedBefore -= b.NewCompressedBefore;
    a.Processed -= b.Processed;
    a.AlreadyRight -= b.AlreadyRight;
    a.NotOpened -= b.NotOpened;
    a.NotValid -= b.NotValid;
    a.ReadOnlySkipped -= b.ReadOnlySkipped;
    return a;
}

struct TStopCase {
    const char* Name;
    TCall Call;
    int Occurrence;
    TFileError Fault;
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
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"read",
         TCall::ReadAt,
         2,
         TFileError::Unlisted(23),
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"short read",
         TCall::ReadAt,
         2,
         TFileError::FromTable(ecReadBeyondEndOfFile),
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"write",
         TCall::WriteAt,
         1,
         TFileError::FromTable(ecFileAccessDenied),
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .AlreadyRight = 1},
         false},
        {"short write",
         TCall::WriteAt,
         1,
         TFileError::FromTable(ecDiskFull),
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .AlreadyRight = 1},
         false},
        {"write that moved two bytes",
         TCall::WriteAt,
         1,
         TFileError::FromTable(ecDiskFull),
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .AlreadyRight = 1},
         false,
         2},
        {"close after reading",
         TCall::Close,
         1,
         TFileError::Unlisted(5),
         {.CapturedBefore = 1, .AlreadyRight = 1},
         false},
        {"close after writing",
         TCall::Close,
         2,
         TFileError::Unlisted(5),
         {.CapturedBefore = 1, .NewCompressedBefore = 1, .Processed = 1, .AlreadyRight = 1},
         true},
    };
    const std::map<std::string, std::string> messages = {
        {"file query", "I/O error 5"},
        {"read", "I/O error 23"},
        {"short read", "Read beyond end of file"},
        {"write", "File access denied"},
        {"short write", "Disk full"},
        {"write that moved two bytes", "Disk full"},
        {"close after reading", "I/O error 5"},
        {"close after writing", "I/O error 5"},
    };

    TFixture fixture(
        {{"a.avi", "DIV3", 512, 0644}, {"b.avi", "div3", 512, 0444}, {"c.avi", "div3", 512, 0644}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto selection = fixture.Make();
        const auto before = ReadFile(selection[1]);
        TPosixFileServices real;
        TFaultyFileServices faulty(real, c.Call, c.Occurrence, c.Fault);
        faulty.BytesWrittenBeforeFault = c.BytesWrittenBeforeFault;
        TFileDates dates;
        dates.CaptureDates(real, selection);
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{faulty, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};

        try {
            RunBatch(selection, context);
            ADD_FAILURE() << "the run was not stopped";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.what(), messages.at(c.Name));
            EXPECT_EQ(error.Error.Code, c.Fault.Code);
        }
        EXPECT_EQ(tally, c.Tally);
        EXPECT_EQ(BuildReport(tally, true).rfind(ErrorStart, 0), 0u);
        EXPECT_TRUE(faulty.OpenHandles.empty());
        EXPECT_EQ(ModeOf(selection[1]), 0444u);
        EXPECT_EQ(StatOf(selection[1]).st_mtim.tv_sec, TFixture::OldTime);
        EXPECT_EQ(CodeAt(selection[1]), c.SecondFileRewritten ? "DIV3" : "div3");
        EXPECT_EQ(CodeAt(selection[2]), "div3");
        ASSERT_FALSE(outcomes.empty());
        EXPECT_EQ(outcomes.back().Kind, TFileOutcomeKind::foStopped);
        EXPECT_EQ(outcomes.back().Error->Message, messages.at(c.Name));
        EXPECT_EQ(outcomes.back().CodeWritten.has_value(), c.SecondFileRewritten);
        if (!c.SecondFileRewritten) {
            EXPECT_EQ(ReadFile(selection[1]), before);
        }
    }
}

// Fails the 1st, 2nd, 3rd ... call of a run over files in varied states until a run meets no
// fault, and checks after every run that no file was damaged or left open or writable. A failing
// write moves half of its bytes first.
void SweepFaults(bool persistent) {
    const TConversionMode mode = TConversionMode::cmCaptured;
    TFixture fixture({
        {"captured.avi", "DIV3", 512, 0644},
        {"new.avi", "div3", 600, 0640},
        {"other.avi", "XVID", 300, 0644},
        {"readonly.avi", "div3", 512, 0444},
        {"short.avi", "div3", 100, 0644},
        {"readonly-captured.avi", "DIV3", 200, 0400},
    });
    const int descriptorsBefore = OpenDescriptorCount();

    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE("failing call " + std::to_string(failAt));
        const auto selection = fixture.Make();
        std::vector<std::vector<std::uint8_t>> before;
        for (const auto& path : selection) {
            before.push_back(ReadFile(path));
        }
        TPosixFileServices real;
        TFileDates dates;
        dates.CaptureDates(real, selection);

        TFaultyFileServices faulty(real);
        faulty.FailAt = failAt;
        faulty.Persistent = persistent;
        faulty.BytesWrittenBeforeFault = 2;
        const TRunOptions options{.Mode = mode, .KeepFileDate = true, .ProcessReadOnly = true};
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

        TBatchTally expected;
        std::int32_t changed = 0;
        for (std::size_t i = 0; i < selection.size(); ++i) {
            SCOPED_TRACE(selection[i]);
            const auto& file = fixture.Files[i];
            const auto after = ReadFile(selection[i]);
            const bool rewritten = after != before[i];
            if (rewritten) {
                ++changed;
                ASSERT_EQ(after, [&] {
                    auto bytes = before[i];
                    std::copy_n("DIV3", 4, bytes.begin() + 112);
                    return bytes;
                }());
            }
            // A file left with its old bytes has its old date too, unless it says why not.
            const bool dateReported = i < outcomes.size() && outcomes[i].DateError;
            if (!rewritten && !dateReported) {
                EXPECT_EQ(StatOf(selection[i]).st_mtim.tv_sec, TFixture::OldTime);
            }
            const bool restoreFailed =
                std::count(faulty.PathsWhoseAttributesFailed.begin(),
                           faulty.PathsWhoseAttributesFailed.end(), selection[i]) > 0;
            if (!restoreFailed) {
                EXPECT_EQ(ModeOf(selection[i]), file.Mode);
            }
            if (i < outcomes.size()) {
                EXPECT_EQ(outcomes[i].AttributeError.has_value(), restoreFailed);
            }
            if (i < outcomes.size() && outcomes[i].Kind != TFileOutcomeKind::foStopped) {
                EXPECT_EQ(outcomes[i].Kind == TFileOutcomeKind::foRewritten, rewritten);
            }
        }
        EXPECT_TRUE(faulty.OpenHandles.empty());
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);

        // The tally is what the outcomes say, plus what the stopped file had been counted for.
        for (const auto& outcome : outcomes) {
            using enum TFileOutcomeKind;
            const auto& file = fixture.Files[outcome.Index];
            switch (outcome.Kind) {
            case foRewritten:
                ++expected.Processed;
                [[fallthrough]];
            case foAlreadyRight:
            case foNotValid: {
                const auto counted = CountedFor(file.Code, mode);
                expected = expected - (TBatchTally{} - counted);
                break;
            }
            case foTooShort:
                ++expected.NotValid;
                break;
            case foNotOpened:
            case foNotRegularFile:
            case foChanged:
                ++expected.NotOpened;
                break;
            case foReadOnlySkipped:
                ++expected.ReadOnlySkipped;
                break;
            case foDuplicate:
            case foStopped:
                break;
            }
        }
        EXPECT_EQ(stopped,
                  !outcomes.empty() && outcomes.back().Kind == TFileOutcomeKind::foStopped);
        if (stopped) {
            const auto& file = fixture.Files[outcomes.back().Index];
            const auto rest = tally - expected;
            auto counted = CountedFor(file.Code, mode);
            const bool stoppedFileChanged =
                ReadFile(selection[outcomes.back().Index]) != before[outcomes.back().Index];
            if (stoppedFileChanged) {
                ++counted.Processed;
                EXPECT_EQ(rest, counted);
            } else {
                EXPECT_TRUE(rest == TBatchTally{} || rest == counted);
            }
        } else {
            EXPECT_EQ(outcomes.size(), selection.size());
            EXPECT_EQ(tally, expected);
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

struct TRestoreCase {
    const char* Name;
    TCall Call;
    std::optional<TFileError> DateError;
    std::optional<TFileError> AttributeError;
    mode_t ModeAfter;
};

// A read-only file carrying "div3", rewritten with its date kept: what cannot be given back to it
// is reported with the file, which still counts as processed.
TEST(RunBatchRestores, ADateOrAttributeThatCannotBeGivenBackIsReported) {
    const TFileError denied = TFileError::FromTable(ecFileAccessDenied);
    const std::vector<TRestoreCase> cases = {
        {"date not set", TCall::SetLastWriteTime, denied, std::nullopt, 0444},
        {"date not read at selection", TCall::GetLastWriteTime, denied, std::nullopt, 0444},
        {"attribute not set back", TCall::SetAttributes, std::nullopt, denied, 0644},
    };
    TFixture fixture({{"ro.avi", "div3", 512, 0444}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto selection = fixture.Make();
        TPosixFileServices real;
        TFaultyFileServices faulty(real, c.Call, 1, denied);
        TFileDates dates;
        dates.CaptureDates(faulty, selection);
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{faulty, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};
        RunBatch(selection, context);

        EXPECT_EQ(tally, (TBatchTally{.NewCompressedBefore = 1, .Processed = 1}));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].Kind, TFileOutcomeKind::foRewritten);
        EXPECT_EQ(outcomes[0].DateError, c.DateError);
        EXPECT_EQ(outcomes[0].AttributeError, c.AttributeError);
        EXPECT_EQ(CodeAt(selection[0]), "DIV3");
        EXPECT_EQ(ModeOf(selection[0]), c.ModeAfter);
        EXPECT_EQ(StatOf(selection[0]).st_mtim.tv_sec == TFixture::OldTime, !c.DateError);
    }
}

// Under a file size limit that ends inside the code, the write moves two of the four bytes and
// can write no more; the file must then carry its old code again, not a mix such as "DIv3".
TEST(RunBatchStops, AWriteCutShortByAFileSizeLimitLeavesTheOldCode) {
    TTempDir dir;
    const std::string path = dir.File("limited.avi");
    WriteFile(path, AviBytes("div3"));
    const auto before = ReadFile(path);
    const auto runUnderLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {114, 114};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TPosixFileServices services;
        TFileDates dates;
        const TRunOptions options;
        TBatchTally tally;
        TBatchContext context{services, options, dates, tally};
        try {
            RunBatch({path}, context);
        } catch (const EInOutError& error) {
            std::_Exit(error.Error.Code == ecDiskFull && tally.Processed == 0 ? 0 : 2);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(runUnderLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(CodeAt(path), "div3");
    EXPECT_EQ(ReadFile(path), before);
}

TEST(RunBatchFaultSweep, AFaultThatHappensOnce) {
    SweepFaults(false);
}

TEST(RunBatchFaultSweep, AFaultThatPersists) {
    SweepFaults(true);
}

} // namespace
} // namespace fourmend
