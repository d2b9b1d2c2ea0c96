// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BatchRun.h"
#include "ForwardingFileServices.h"
#include "PosixFileServices.h"
#include "Report.h"
#include "TempDir.h"

#include <ctime>
#include <gtest/gtest.h>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;
using enum TFileOutcomeKind;

// Runs RunBatch over real files in a temporary directory and compares three accounts of the run:
// the tally, the outcomes handed to the callback, and the bytes, mode and times left on disk. A
// test makes its files, sets Options and calls Run, which notes the dates first, or RunCaptured
// when the dates were noted at a moment of the test's choosing. The last tests build their own
// TBatchContext, as they put in a file service that refuses chosen paths or an interruption that
// fires after a set number of files.
class BatchRunTest : public ::testing::Test {
protected:
    // Runs over `selection` with the dates captured now and returns the outcomes in order.
    std::vector<TFileOutcome> Run(const std::vector<std::string>& selection) {
        // The dates have to be noted before RunBatch writes, as a rewrite moves a file's
        // modification time on.
        Dates.CaptureDates(Services, selection);
        return RunCaptured(selection);
    }

    // Runs with the dates already in the store. The selection is kept, as the outcomes' names
    // are views of it.
    std::vector<TFileOutcome> RunCaptured(const std::vector<std::string>& selection) {
        // Assigning here replaces the strings of the previous run, so the names in an earlier
        // run's outcomes must not be read once the next run has started.
        Selection = selection;
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{Services, Options, Dates, Tally,
                              [&](const TFileOutcome& outcome) { outcomes.push_back(outcome); }};
        RunBatch(Selection, context);
        return outcomes;
    }

    // The default size is longer than the usual header, so a file made without a size is judged by
    // its code and not by its length.
    std::string MakeFile(const std::string& name, const std::string& code, std::size_t size = 512) {
        const std::string path = Dir.File(name);
        WriteFile(path, AviBytes(code, size));
        return path;
    }

    TTempDir Dir;
    TPosixFileServices Services;
    TFileDates Dates;
    TRunOptions Options;
    // Tests that run more than once set this back to {} in between, so that the expected counts
    // are those of a single run.
    TBatchTally Tally;
    std::vector<std::string> Selection;
};

// Holds one file for each verdict of captured mode: "DIV3" is already right, "div3" is rewritten
// and "XVID" is not valid. The two "before" counts go by the code found, so they stay 1 and 1
// although a and b both end as "DIV3", and c is in neither.
TEST_F(BatchRunTest, OneRunTraced) {
    const std::string a = MakeFile("a.avi", "DIV3");
    const std::string b = MakeFile("b.avi", "div3");
    const std::string c = MakeFile("c.avi", "XVID");
    for (const auto& path : {a, b, c}) {
        SetModificationTime(path, LocalTime(2020, 3, 14, 21, 5, 40));
    }
    const auto aBefore = ReadFile(a);
    const auto bBefore = ReadFile(b);
    const auto cBefore = ReadFile(c);
    Options = {.Mode = TConversionMode::cmCaptured, .KeepFileDate = true};

    const auto outcomes = Run({a, b, c});

    EXPECT_EQ(Tally, (TBatchTally{.CapturedBefore = 1,
                                  .NewCompressedBefore = 1,
                                  .Processed = 1,
                                  .AlreadyRight = 1,
                                  .NotValid = 1}));
    // The tally has no skipped and no unopened files, and the report leaves out the lines for them
    // instead of printing a zero.
    EXPECT_EQ(BuildReport(Tally, false),
              "Before processing there were 1 'captured' files and 1 'new compressed' files.\r\n"
              "1 files were processed correctly.\r\n1 files already had the right format.\r\n"
              "1 files were no valid div3-files.\r\n");
    EXPECT_EQ(ReadFile(a), aBefore);
    // Comparing the whole file, not just its code, shows that the rewrite touched no other byte
    // and kept the length.
    EXPECT_EQ(ReadFile(b), WithCode(bBefore, "DIV3"));
    EXPECT_EQ(ReadFile(c), cBefore);
    // Of the three files b is the one written to, so it is the one whose date the write would have
    // moved to the present.
    EXPECT_EQ(StatOf(b).st_mtim.tv_sec, LocalTime(2020, 3, 14, 21, 5, 40));

    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].Kind, foAlreadyRight);
    EXPECT_EQ(outcomes[1].Kind, foRewritten);
    EXPECT_EQ(outcomes[1].CodeFound, NewCompressedCode);
    EXPECT_EQ(outcomes[1].CodeWritten, CapturedCode);
    EXPECT_EQ(outcomes[1].Path, b);
    // Index is the position in the selection counted from 0, so the second file has 1.
    EXPECT_EQ(outcomes[1].Index, 1u);
    EXPECT_EQ(outcomes[2].Kind, foNotValid);
}

// The first run turns a into "div3" and finds b right. The second then finds two files with
// "div3", which gives NewCompressedBefore = 2 and AlreadyRight = 2 with nothing processed.
TEST_F(BatchRunTest, TheOtherModeAndASecondRunFindEverythingRight) {
    const std::string a = MakeFile("a.avi", "DIV3");
    const std::string b = MakeFile("b.avi", "div3");
    Options.Mode = TConversionMode::cmNewCompressed;

    Run({a, b});
    EXPECT_EQ(
        Tally,
        (TBatchTally{
            .CapturedBefore = 1, .NewCompressedBefore = 1, .Processed = 1, .AlreadyRight = 1}));
    EXPECT_EQ(CodeAt(a), "div3");

    Tally = {};
    const auto bytes = ReadFile(a);
    Run({a, b});
    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 2, .AlreadyRight = 2}));
    // A file that is already right is left byte for byte as it was, so repeating a run does no
    // harm to its content.
    EXPECT_EQ(ReadFile(a), bytes);
}

TEST_F(BatchRunTest, AnEmptySelectionCountsNothing) {
    EXPECT_TRUE(Run({}).empty());
    EXPECT_EQ(Tally, TBatchTally{});
}

TEST_F(BatchRunTest, ReadOnlyFilesAreSkippedUnlessAskedFor) {
    const std::string path = MakeFile("ro.avi", "div3");
    const auto before = ReadFile(path);
    // 0454 gives nobody write permission, and its execute bit for the group sets it apart from a
    // plain 0444. A mode put back from a constant instead of from the file would show in the
    // ModeOf checks.
    ASSERT_EQ(::chmod(path.c_str(), 0454), 0);

    const auto skipped = Run({path});
    // A skipped file is counted as skipped and nothing else: its "div3" does not enter
    // NewCompressedBefore.
    EXPECT_EQ(Tally, (TBatchTally{.ReadOnlySkipped = 1}));
    EXPECT_EQ(skipped[0].Kind, foReadOnlySkipped);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(ModeOf(path), 0454u);

    Tally = {};
    Options.ProcessReadOnly = true;
    Options.KeepFileDate = true;
    // The date is set again, to a known past moment, so that the last check can tell a restored
    // date from the time of the rewrite.
    SetModificationTime(path, LocalTime(2021, 7, 1, 8, 0, 0));
    const auto processed = Run({path});
    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 1, .Processed = 1}));
    EXPECT_EQ(processed[0].Kind, foRewritten);
    EXPECT_EQ(ReadFile(path), WithCode(before, "DIV3"));
    EXPECT_EQ(ModeOf(path), 0454u);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, LocalTime(2021, 7, 1, 8, 0, 0));
}

// The code takes the four bytes from offset 112, so it ends at 116 and a file of 115 bytes lacks
// its last byte. The second file holds the whole code but not the whole header, and the third has
// exactly the length needed.
TEST_F(BatchRunTest, AFileMustHoldAWholeHeader) {
    // Too short for any code; one byte short of the usual header; the smallest whole file.
    const std::string tooShort = MakeFile("115.avi", "div3", 115);
    const std::string cutShort = MakeFile("211.avi", "div3", UsualHeaderSize - 1);
    const std::string justLongEnough = MakeFile("212.avi", "div3", UsualHeaderSize);
    const auto shortBefore = ReadFile(tooShort);
    const auto cutBefore = ReadFile(cutShort);

    const auto outcomes = Run({tooShort, cutShort, justLongEnough});
    // Both short files count as NotValid although their outcome is foNoCode; the Header verdict
    // tells them apart. The complete "div3" in the second one is not counted in
    // NewCompressedBefore, as the header around it is cut off.
    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 1, .Processed = 1, .NotValid = 2}));
    EXPECT_EQ(outcomes[0].Kind, foNoCode);
    EXPECT_EQ(outcomes[0].Header, THeaderVerdict::hvTooShort);
    EXPECT_EQ(outcomes[0].Size, 115u);
    EXPECT_EQ(outcomes[1].Kind, foNoCode);
    EXPECT_EQ(outcomes[1].Header, THeaderVerdict::hvDamaged);
    EXPECT_EQ(ReadFile(tooShort), shortBefore);
    EXPECT_EQ(ReadFile(cutShort), cutBefore);
    EXPECT_EQ(CodeAt(justLongEnough), "DIV3");
}

// Sizes held in 32 bits would go wrong for both files: 4 GiB + 50 would become 50, too short for a
// code, and 3 GiB + 7, or 3221225479, would become -1073741817 as a signed number.
TEST_F(BatchRunTest, RecordingsOfSeveralGibibytesAreProcessed) {
    // Sparse files: a size over 4 GiB whose low 32 bits are under 116, and one between 2 and 4
    // GiB, whose low 32 bits are negative as a signed number.
    const std::vector<std::pair<std::string, off_t>> files = {
        {"over4.avi", (off_t{4} << 30) + 50},
        {"over2.avi", (off_t{3} << 30) + 7},
    };
    std::vector<std::string> selection;
    for (const auto& [name, size] : files) {
        selection.push_back(MakeFile(name, "div3", 512));
        // Here truncate lengthens the file: the 512 bytes with the header stay, and the rest reads
        // as zeros without being written out.
        ASSERT_EQ(::truncate(selection.back().c_str(), size), 0);
    }

    const auto outcomes = Run(selection);
    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 2, .Processed = 2}));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(CodeAt(selection[i]), "DIV3");
        EXPECT_EQ(outcomes[i].Size, static_cast<std::uint64_t>(files[i].second));
        EXPECT_EQ(StatOf(selection[i]).st_size, files[i].second);
    }
}

TEST_F(BatchRunTest, KeepFileDateGivesBackTheExactDateOrSaysWhyNot) {
    const std::string odd = MakeFile("odd.avi", "div3");
    const std::string old = MakeFile("old.avi", "div3");
    const std::string undated = Dir.File("undated.avi");
    // An odd second with nanoseconds shows a loss to whole or even seconds, or to any coarser step
    // than a nanosecond.
    SetModificationTime(odd, LocalTime(2018, 11, 5, 10, 15, 37), 123'456'789);
    // Second 0 is a real date, so it must come back like any other and not be taken for a missing
    // one.
    SetModificationTime(old, 0);
    Options.KeepFileDate = true;

    // The third file did not exist when the selection was made: it keeps the date it had when
    // the run opened it.
    Dates.CaptureDates(Services, {odd, old, undated});
    WriteFile(undated, AviBytes("div3"));
    SetModificationTime(undated, LocalTime(2020, 2, 29, 23, 59, 59), 7);
    // Run would note the dates again and find the third file, so RunCaptured is used to keep its
    // entry without a date.
    const auto outcomes = RunCaptured({odd, old, undated});

    EXPECT_EQ(Tally.Processed, 3);
    EXPECT_EQ(StatOf(odd).st_mtim.tv_sec, LocalTime(2018, 11, 5, 10, 15, 37));
    EXPECT_EQ(StatOf(odd).st_mtim.tv_nsec, 123'456'789);
    EXPECT_EQ(StatOf(old).st_mtim.tv_sec, 0);
    EXPECT_EQ(StatOf(undated).st_mtim.tv_sec, LocalTime(2020, 2, 29, 23, 59, 59));
    EXPECT_EQ(StatOf(undated).st_mtim.tv_nsec, 7);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0].DateError);
    EXPECT_FALSE(outcomes[1].DateError);
    // Falling back to the date at opening is no error, so nothing is reported for the file whose
    // date was never noted.
    EXPECT_FALSE(outcomes[2].DateError);
}

// The missing file comes first, which shows that a path that fails does not keep the run from
// reaching the next one.
TEST_F(BatchRunTest, PathsThatCannotBeWorkedOnAreCountedAsNotOpened) {
    const std::string missing = Dir.File("deleted.avi");
    const std::string last = MakeFile("last.avi", "div3");
    Options.ProcessReadOnly = true;
    const auto outcomes = Run({missing, last});

    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 1, .Processed = 1, .NotOpened = 1}));
    EXPECT_EQ(outcomes[0].Kind, foNotOpened);
    EXPECT_EQ(outcomes[0].Error->Message, "File not found");
    EXPECT_EQ(CodeAt(last), "DIV3");
    // The opening line is printed even with a zero in it, while the lines for files already right
    // or not valid are left out at zero.
    EXPECT_EQ(BuildReport(Tally, false),
              "Before processing there were 0 'captured' files and 1 'new compressed' files.\r\n"
              "1 files were processed correctly.\r\n1 files could not be opened.\r\n");
}

// A directory, a pipe, a socket and a device are recognised at the first attribute query, read-only
// or not, and nothing about them changes.
TEST_F(BatchRunTest, WhatIsNotARegularFileIsNotOpenedNorChanged) {
    const std::string directory = Dir.File("folder.avi");
    ASSERT_EQ(::mkdir(directory.c_str(), 0555), 0);
    const std::string fifo = Dir.File("pipe.avi");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0444), 0);
    const std::string socketPath = Dir.File("socket.avi");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    // The initialiser has zeroed the rest of the address, and copying at most one byte less than
    // the array holds keeps a terminating null. A longer path would be cut, and the chmod below
    // would then fail to find the socket.
    socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::chmod(socketPath.c_str(), 0444), 0);
    const std::vector<std::string> selection = {directory, fifo, socketPath, "/dev/null"};
    std::vector<struct stat> before;
    for (const auto& path : selection) {
        before.push_back(StatOf(path));
    }

    // Neither the mode, nor keeping dates, nor processing read-only files may change how these
    // four are treated, so the same expectations hold for all three sets of options.
    const std::vector<TRunOptions> modes = {
        {},
        {.ProcessReadOnly = true},
        {.Mode = TConversionMode::cmNewCompressed, .KeepFileDate = true, .ProcessReadOnly = true},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(::testing::Message() << "keep date " << mode.KeepFileDate << ", read-only "
                                          << mode.ProcessReadOnly);
        Options = mode;
        Tally = {};
        const auto outcomes = Run(selection);
        EXPECT_EQ(Tally, (TBatchTally{.NotOpened = 4}));
        for (std::size_t i = 0; i < selection.size(); ++i) {
            SCOPED_TRACE(selection[i]);
            EXPECT_EQ(outcomes[i].Kind, foNotRegularFile);
            const struct stat after = StatOf(selection[i]);
            EXPECT_EQ(after.st_mode, before[i].st_mode);
            // The change time moves on when a mode or date is set and cannot be put back by a
            // program, so it betrays even a permission that was changed and then restored.
            EXPECT_EQ(after.st_ctim.tv_sec, before[i].st_ctim.tv_sec);
            EXPECT_EQ(after.st_ctim.tv_nsec, before[i].st_ctim.tv_nsec);
        }
    }
    ::close(socket);
    ::chmod(directory.c_str(), 0755);
}

// One file carrying "div3", named as itself, through "./", through a hard link and through a
// symbolic link; a read-only file named twice; then a file of its own.
TEST_F(BatchRunTest, AFileNamedSeveralTimesIsProcessedAndCountedOnce) {
    const std::string file = MakeFile("a.avi", "div3");
    const std::string hardLink = Dir.File("h.avi");
    ASSERT_EQ(::link(file.c_str(), hardLink.c_str()), 0);
    const std::string symbolicLink = Dir.File("s.avi");
    // The target is relative, so it is resolved from the directory of the link and names the same
    // a.avi.
    ASSERT_EQ(::symlink("a.avi", symbolicLink.c_str()), 0);
    const std::string readOnly = MakeFile("ro.avi", "div3");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string other = MakeFile("b.avi", "DIV3");
    SetModificationTime(file, 1'000'000'000);
    Options.KeepFileDate = true;

    const auto outcomes =
        Run({file, Dir.Path() + "/./a.avi", hardLink, readOnly, symbolicLink, readOnly, other});

    // Seven names stand for three files, and the counts of what became of them, 1 processed, 1
    // already right and 1 skipped, add up to three. Repeats have outcomes but no count.
    EXPECT_EQ(Tally, (TBatchTally{.CapturedBefore = 1,
                                  .NewCompressedBefore = 1,
                                  .Processed = 1,
                                  .AlreadyRight = 1,
                                  .ReadOnlySkipped = 1}));
    EXPECT_EQ(CodeAt(file), "DIV3");
    EXPECT_EQ(StatOf(file).st_mtim.tv_sec, 1'000'000'000);
    // SameFileAs gives the name under which the file was dealt with, not the name just before: the
    // symbolic link at index 4 follows readOnly, yet it points back to file.
    const std::vector<std::pair<TFileOutcomeKind, std::optional<std::string>>> expected = {
        {foRewritten, std::nullopt},       {foDuplicate, file}, {foDuplicate, file},
        {foReadOnlySkipped, std::nullopt}, {foDuplicate, file}, {foDuplicate, readOnly},
        {foAlreadyRight, std::nullopt},
    };
    ASSERT_EQ(outcomes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].Kind, expected[i].first);
        EXPECT_EQ(outcomes[i].SameFileAs, expected[i].second);
    }
}

// Refuses to open a file by the names given, as a read-only mount refuses a file that another
// mount of it lets be written.
class TRefusingFileServices final : public TForwardingFileServices {
public:
    TRefusingFileServices(TFileServices& real, std::set<std::string> refused)
        : TForwardingFileServices(real), Refused(std::move(refused)) {}

    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override {
        // The path is compared as a string, so the same file can still be opened through a name
        // that is not in the set.
        if (Refused.contains(path)) {
            return TFileError::FromTable(ecFileAccessDenied);
        }
        return Real.Open(path, access);
    }

private:
    void Before(TCall) override {}

    std::set<std::string> Refused;
};

// A name that cannot open its file leaves the file to the next name of it, and the report counts
// the file once, under what finally became of it. A file dealt with under one name (rewritten,
// or read-only and skipped) is a repeat under any later one.
TEST_F(BatchRunTest, AFileWhoseFirstNameCannotOpenItIsProcessedThroughTheNext) {
    // The numbers in Refusing and in the second half of Outcomes are indexes into the names made
    // below: 0 is the file itself, 1 its hard link and 2 its symbolic link.
    struct TCase {
        const char* What;
        std::set<int> Refusing; // which names cannot open the file
        mode_t Mode;
        bool ProcessReadOnly;
        std::vector<std::pair<TFileOutcomeKind, std::optional<int>>> Outcomes; // kind, same as
        TBatchTally Tally;
        const char* Code;
    };
    // NotOpened stays 0 here, so a name that failed leaves no trace in the tally once a later name
    // gets the file rewritten.
    const TBatchTally rewritten{.NewCompressedBefore = 1, .Processed = 1};
    // When every name fails there are three foNotOpened outcomes but NotOpened is 1, as the three
    // names are one file.
    const std::vector<TCase> cases = {
        {"the first name fails",
         {0},
         0644,
         false,
         {{foNotOpened, {}}, {foRewritten, {}}, {foDuplicate, 1}},
         rewritten,
         "DIV3"},
        {"the first two names fail",
         {0, 1},
         0644,
         false,
         {{foNotOpened, {}}, {foNotOpened, {}}, {foRewritten, {}}},
         rewritten,
         "DIV3"},
        {"every name fails",
         {0, 1, 2},
         0644,
         false,
         {{foNotOpened, {}}, {foNotOpened, {}}, {foNotOpened, {}}},
         {.NotOpened = 1},
         "div3"},
        {"a read-only file, processed, whose first name fails",
         {0},
         0444,
         true,
         {{foNotOpened, {}}, {foRewritten, {}}, {foDuplicate, 1}},
         rewritten,
         "DIV3"},
        {"a read-only file skipped for what it is, not for its name",
         {},
         0444,
         false,
         {{foReadOnlySkipped, {}}, {foDuplicate, 0}, {foDuplicate, 0}},
         {.ReadOnlySkipped = 1},
         "div3"},
        {"no name fails",
         {},
         0644,
         false,
         {{foRewritten, {}}, {foDuplicate, 0}, {foDuplicate, 0}},
         rewritten,
         "DIV3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case gets a directory of its own, so its names and links do not clash with those of
        // the case before.
        TTempDir dir;
        const std::vector<std::string> names = {dir.File("a.avi"), dir.File("b.avi"),
                                                dir.File("c.avi")};
        WriteFile(names[0], AviBytes("div3"));
        // The mode belongs to the file and not to the name, so it holds for the hard link and
        // through the symbolic link as well.
        ASSERT_EQ(::chmod(names[0].c_str(), c.Mode), 0);
        ASSERT_EQ(::link(names[0].c_str(), names[1].c_str()), 0);
        ASSERT_EQ(::symlink(names[0].c_str(), names[2].c_str()), 0);
        std::set<std::string> refused;
        for (const int name : c.Refusing) {
            refused.insert(names[static_cast<std::size_t>(name)]);
        }
        TRefusingFileServices refusing(Services, refused);
        Options.ProcessReadOnly = c.ProcessReadOnly;
        Tally = {};
        // Dates are noted through the real services, so the refusals touch the run alone.
        Dates.CaptureDates(Services, names);
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{refusing, Options, Dates, Tally,
                              [&](const TFileOutcome& outcome) { outcomes.push_back(outcome); }};
        RunBatch(names, context);

        EXPECT_EQ(Tally, c.Tally);
        EXPECT_EQ(CodeAt(names[0]), c.Code);
        EXPECT_EQ(ModeOf(names[0]), c.Mode);
        ASSERT_EQ(outcomes.size(), c.Outcomes.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(outcomes[i].Kind, c.Outcomes[i].first);
            const auto sameAs = c.Outcomes[i].second;
            EXPECT_EQ(outcomes[i].SameFileAs,
                      sameAs ? std::optional(names[static_cast<std::size_t>(*sameAs)])
                             : std::nullopt);
        }
    }
}

// Stops the run from outside once it has seen a given number of files.
class TStopAfter final : public TInterruption {
public:
    TStopAfter(std::size_t files, int signal) : Files(files), Signal(signal) {}
    // With Files at 0 this holds before anything was seen, which asks the run to stop ahead of its
    // first file.
    std::optional<int> Requested() const override {
        return Seen >= Files ? std::optional<int>(Signal) : std::nullopt;
    }

    // The class does not raise this itself; the test's outcome callback does, once for each
    // outcome reported.
    std::size_t Seen = 0;

private:
    std::size_t Files;
    int Signal;
};

TEST_F(BatchRunTest, AnInterruptionStopsTheRunBetweenFiles) {
    const std::string first = MakeFile("a.avi", "div3");
    const std::string second = MakeFile("b.avi", "div3");
    // The last value equals the number of files, and an interruption is still expected there, so a
    // request is noticed even when no file is left to do.
    for (const std::size_t files : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(files);
        for (const auto& path : {first, second}) {
            // The pass before may have left "DIV3" in these files, so both are reset to the code
            // to be rewritten.
            WriteFile(path, AviBytes("div3"));
        }
        TStopAfter interruption(files, 15);
        Tally = {};
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{Services, Options, Dates, Tally, [&](const TFileOutcome& outcome) {
                                  outcomes.push_back(outcome);
                                  ++interruption.Seen;
                              }};
        context.Interruption = &interruption;
        try {
            // The selection is a temporary that is gone once RunBatch throws, so the checks below
            // use the number of outcomes and not the names in them.
            RunBatch({first, second}, context);
            ADD_FAILURE() << "the run was not interrupted";
        } catch (const EInterrupted& interrupted) {
            EXPECT_EQ(interrupted.Signal, 15);
            EXPECT_STREQ(interrupted.what(), "Interrupted by signal 15");
        }
        EXPECT_EQ(outcomes.size(), files);
        // What was done before the stop stands: with files = 1 the tally has one processed file,
        // the first holds "DIV3" and the second still "div3".
        EXPECT_EQ(Tally.Processed, static_cast<std::int32_t>(files));
        EXPECT_EQ(CodeAt(first), files > 0 ? "DIV3" : "div3");
        EXPECT_EQ(CodeAt(second), files > 1 ? "DIV3" : "div3");
    }
}

} // namespace
} // namespace fourmend
