// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch run over files in memory: its rules, free of any platform, so that they are checked
// in the Windows build too.

#include "AviBytes.h"
#include "BatchRun.h"
#include "HeaderPlacementFiles.h"
#include "MemoryFileServices.h"
#include "OutcomeText.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Both bits are set so that the later check of the whole attribute word fails if either is lost
// when a read-only file is rewritten.
constexpr std::uint32_t ReadOnly =
    TMemoryFileServices::ArchiveBit | TMemoryFileServices::ReadOnlyBit;
// The odd nanoseconds make the date comparison exact: a date put back in whole seconds only would
// not equal it.
constexpr TFileTime Noted{.Seconds = 1'000'000'000, .Nanoseconds = 5};

// What a run reported, kept apart from the batch context so that a test can look at it after the
// context is gone.
struct TRun {
    TBatchTally Tally;
    TRestoreFailures RestoreFailures;
    std::vector<std::string> Lines;     // DescribeOutcome of each outcome
    std::vector<std::size_t> Announced; // what OnFileStarting was told
};

// Runs the batch and gathers its results. The tally and the two lists fill while RunBatch works,
// so they hold whatever was done even if the run stops early.
TRun RunOver(TMemoryFileServices& files, const std::vector<std::string>& selection,
             const TRunOptions& options, const TInterruption* interruption = nullptr) {
    TFileDates dates;
    // The dates are taken for the whole selection before RunBatch touches a file; taken later,
    // they could already be those of a rewritten file.
    dates.CaptureDates(files, selection);
    TRun run;
    TBatchContext context{files, options, dates, run.Tally,
                          [&](const TFileOutcome& o) { run.Lines.push_back(DescribeOutcome(o)); }};
    context.Interruption = interruption;
    context.OnFileStarting = [&](std::size_t index) { run.Announced.push_back(index); };
    // An interruption becomes the last line instead of leaving the function, so the partial
    // results are still returned. Any other exception passes through to the test.
    try {
        RunBatch(selection, context);
    } catch (const EInterrupted&) {
        run.Lines.push_back("interrupted");
    }
    // Unlike the tally, the restore failures belong to the context, so they must be copied out
    // before it goes.
    run.RestoreFailures = context.RestoreFailures;
    return run;
}

TEST(BatchRunInMemory, DealsWithEachKindOfFileAndCountsIt) {
    TMemoryFileServices files;
    files.AddFile("new.avi", AviBytes("div3"), TMemoryFileServices::ArchiveBit, Noted);
    files.AddFile("captured.avi", AviBytes("DIV3"));
    files.AddFile("xvid.avi", AviBytes("XVID"));
    files.AddFile("115.avi", AviBytes("div3", 115));
    // A file of just UsualHeaderSize bytes is still converted, while the one of 115 bytes above is
    // reported as too short.
    files.AddFile("212.avi", AviBytes("div3", UsualHeaderSize), TMemoryFileServices::ArchiveBit,
                  Noted);
    files.AddFile("ro.avi", AviBytes("div3"), ReadOnly, Noted);
    files.AddLink("link.avi", "new.avi");
    files.AddFolder("folder");

    // The order matters: new.avi comes before link.avi, so the link is the one skipped as a
    // duplicate. No Mode is given, so this also checks that the default one turns div3 into DIV3.
    const TRun run = RunOver(files,
                             {"new.avi", "captured.avi", "xvid.avi", "115.avi", "212.avi", "ro.avi",
                              "link.avi", "folder", "gone.avi"},
                             {.KeepFileDate = true, .ProcessReadOnly = true});

    EXPECT_EQ(run.Lines, (std::vector<std::string>{
                             "new.avi: div3 -> DIV3",
                             "captured.avi: DIV3, already right",
                             "xvid.avi: XVID, not a DIV3/div3 file",
                             "115.avi: too short to hold a code (115 bytes), not a DIV3/div3 file",
                             "212.avi: div3 -> DIV3",
                             "ro.avi: div3 -> DIV3",
                             "link.avi: same file as new.avi, skipped",
                             "folder: not a regular file, skipped",
                             "gone.avi: cannot open: File not found",
                         }));
    // Three files held div3 and were rewritten, and captured.avi was already right; xvid.avi and
    // 115.avi are the two not valid. With two not opened these make eight for nine names, so a
    // skipped name need not appear in the tally.
    EXPECT_EQ(run.Tally, (TBatchTally{.CapturedBefore = 1,
                                      .NewCompressedBefore = 3,
                                      .Processed = 3,
                                      .AlreadyRight = 1,
                                      .NotOpened = 2,
                                      .NotValid = 2}));
    EXPECT_EQ(run.RestoreFailures, TRestoreFailures{});
    // Skipped, invalid and missing names are announced too, each by its index in the selection.
    EXPECT_EQ(run.Announced, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const char* name : {"new.avi", "212.avi", "ro.avi"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CodeIn(files.BytesOf(name)), "DIV3");
        EXPECT_EQ(files.LastWriteOf(name), Noted);
    }
    EXPECT_EQ(files.WordOf("ro.avi"), ReadOnly);
    EXPECT_EQ(files.BytesOf("115.avi"), AviBytes("div3", 115));
    // No path may leave a handle open, whether the file was converted, refused or skipped.
    EXPECT_EQ(files.OpenHandleCount(), 0u);
}

// Files whose header is laid out otherwise than usual, or that are no AVI files at all, each
// holding "div3" at the usual offset or elsewhere.
TEST(BatchRunInMemory, TheCodeIsRewrittenWhereTheHeaderPutsItAndNowhereElse) {
    const THeaderPlacementFiles placed;
    const TBytes& audioFirst = placed.AudioFirst;
    const TBytes& junkFirst = placed.JunkFirst;
    const TBytes& audioOnly = placed.AudioOnly;
    const TBytes& notAvi = placed.NotAvi;
    const TBytes& damaged = placed.Damaged;
    constexpr std::uint64_t AudioFirstOffset = THeaderPlacementFiles::AudioFirstOffset;
    constexpr std::uint64_t JunkFirstOffset = THeaderPlacementFiles::JunkFirstOffset;

    TMemoryFileServices files;
    placed.AddTo(files);
    const std::vector<std::string>& selection = placed.Names;

    const TRun run = RunOver(files, selection, {.Mode = TConversionMode::cmCaptured});
    EXPECT_EQ(run.Lines, (std::vector<std::string>{
                             "audio-first.avi: div3 -> DIV3 (at offset 214)",
                             "junk-first.avi: DIV3, already right (at offset 3120)",
                             "audio-only.avi: AVI file without a video stream",
                             "text.avi: not an AVI file",
                             "damaged.avi: damaged AVI header",
                         }));
    EXPECT_EQ(run.Tally, (TBatchTally{.CapturedBefore = 1,
                                      .NewCompressedBefore = 1,
                                      .Processed = 1,
                                      .AlreadyRight = 1,
                                      .NotValid = 3}));
    // The whole file is compared, so a stray write at any other offset would fail as well.
    EXPECT_EQ(files.BytesOf("audio-first.avi"), WithCodeAt(audioFirst, AudioFirstOffset, "DIV3"));
    EXPECT_EQ(files.BytesOf("junk-first.avi"), junkFirst);
    EXPECT_EQ(files.BytesOf("audio-only.avi"), audioOnly);
    EXPECT_EQ(files.BytesOf("text.avi"), notAvi);
    EXPECT_EQ(files.BytesOf("damaged.avi"), damaged);
    // Checks the test data itself: the untouched original has vids directly before the code, so
    // the offset really lies in the video stream's header.
    EXPECT_EQ(std::string(audioFirst.begin() + AudioFirstOffset - 4,
                          audioFirst.begin() + AudioFirstOffset + 4),
              "vidsdiv3");
    EXPECT_EQ(std::string(junkFirst.begin() + JunkFirstOffset - 4,
                          junkFirst.begin() + JunkFirstOffset + 4),
              "vidsDIV3");
}

TEST(BatchRunInMemory, ReadOnlyFilesAreLeftAloneUnlessAskedFor) {
    TMemoryFileServices files;
    files.AddFile("ro.avi", AviBytes("div3"), ReadOnly);
    const TRun run = RunOver(files, {"ro.avi"}, {.Mode = TConversionMode::cmCaptured});
    EXPECT_EQ(run.Lines, (std::vector<std::string>{"ro.avi: read-only, skipped"}));
    // Nothing else is counted: the div3 inside the skipped file does not reach
    // NewCompressedBefore.
    EXPECT_EQ(run.Tally, (TBatchTally{.ReadOnlySkipped = 1}));
    EXPECT_EQ(files.BytesOf("ro.avi"), AviBytes("div3"));
}

// Asks to stop once the run has announced a given number of files.
class TStopAtFile final : public TInterruption {
public:
    TStopAtFile(const TRun& run, std::size_t files) : Run(run), Files(files) {}
    // Once the count is reached the request stays in force, since the list of announced files only
    // grows.
    std::optional<int> Requested() const override {
        return Run.Announced.size() >= Files ? std::optional<int>(15) : std::nullopt;
    }

private:
    // A reference, because the list grows while the batch runs; the TRun must be the one
    // OnFileStarting fills and must outlive this object.
    const TRun& Run;
    std::size_t Files;
};

// With 0 the request stands before the first file, so nothing is announced. With 1 it arises while
// a.avi is being announced, yet a.avi is still finished and b.avi stays div3. With 2 both files
// are converted and the run still throws.
TEST(BatchRunInMemory, AnInterruptionStopsBetweenFilesAndNoLaterFileIsAnnounced) {
    for (const std::size_t files : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(files);
        TMemoryFileServices memory;
        memory.AddFile("a.avi", AviBytes("div3"));
        memory.AddFile("b.avi", AviBytes("div3"));
        // Set up by hand rather than through RunOver, which would catch the exception and whose
        // TRun does not exist yet when the stop object needs it.
        TRun run;
        const TStopAtFile stop(run, files);
        TFileDates dates;
        const TRunOptions options;
        TBatchContext context{memory, options, dates, run.Tally};
        context.Interruption = &stop;
        context.OnFileStarting = [&](std::size_t index) { run.Announced.push_back(index); };
        EXPECT_THROW(RunBatch({"a.avi", "b.avi"}, context), EInterrupted);
        EXPECT_EQ(run.Announced.size(), files);
        EXPECT_EQ(run.Tally.Processed, static_cast<std::int32_t>(files));
        EXPECT_EQ(CodeIn(memory.BytesOf("b.avi")), files > 1 ? "DIV3" : "div3");
    }
}

} // namespace
} // namespace fourmend
