// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsFileServices.h"
#include "BatchRun.h"
#include "ChildProcess.h"
#include "FaultyFileServices.h"
#include "FileTimeTicks.h"
#include "FolderWalk.h"
#include "OutcomeText.h"
#include "TestFiles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// 2011-07-15 12:34:56.1234567 and 2011-12-15 12:34:56.7654321 UTC, in FILETIME ticks: one on
// each side of a change to daylight saving time in the zone the tests run in.
constexpr std::uint64_t SummerTicks = 129552068961234567;
constexpr std::uint64_t WinterTicks = 129684260967654321;

class WindowsFileServicesTest : public ::testing::Test {
protected:
    std::string MakeFile(const std::string& name, const std::string& code = "div3") {
        const std::string path = Folder.File(name);
        WriteBytes(path, AviBytes(code));
        return path;
    }

    // Runs the batch over `files` with the options given; the tally is kept in Tally.
    std::vector<TFileOutcome> Run(const std::vector<std::string>& files,
                                  const TRunOptions& options = {}) {
        std::vector<TFileOutcome> outcomes;
        TBatchContext context{Services, options, Dates, Tally};
        context.OnOutcome = [&outcomes](const TFileOutcome& outcome) {
            outcomes.push_back(outcome);
        };
        RunBatch(files, context);
        return outcomes;
    }

    TTempFolder Folder;
    TWindowsFileServices Services;
    TFileDates Dates;
    TBatchTally Tally;
};

TEST(FileErrorFromWindowsTest, CodesGoStraightIntoTheErrorTable) {
    const struct {
        std::uint32_t WindowsCode;
        TFileError Expected;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, {2, "File not found"}},
        {ERROR_PATH_NOT_FOUND, {3, "Invalid filename"}},
        {ERROR_TOO_MANY_OPEN_FILES, {4, "Too many open files"}},
        {ERROR_ACCESS_DENIED, {5, "File access denied"}},
        {ERROR_DISK_FULL, {101, "Disk full"}},
        {ERROR_HANDLE_DISK_FULL, {101, "Disk full"}},
        {ERROR_SHARING_VIOLATION, {32, "I/O error 32"}},
        // Windows codes that equal other entries of the table keep their own number.
        {100, {100, "I/O error 100"}},
        {101, {101, "I/O error 101"}},
    };
    for (const auto& [windowsCode, expected] : cases) {
        EXPECT_EQ(FileErrorFromWindows(windowsCode), expected) << windowsCode;
    }
}

struct TWriteStep {
    DWORD Moves;
    DWORD Error = 0;
};

struct TWriteAllCase {
    const char* Name;
    std::vector<TWriteStep> Steps;
    TFileStatus Status;
    std::string Code; // what stands at the offset afterwards
};

TEST(WriteAllAtTest, GoesOnAfterAShortWriteUntilEveryByteIsWritten) {
    const std::vector<TWriteAllCase> cases = {
        {"all at once", {{4}}, std::nullopt, "DIV3"},
        {"a byte at a time", {{1}, {1}, {1}, {1}}, std::nullopt, "DIV3"},
        {"three, then one", {{3}, {1}}, std::nullopt, "DIV3"},
        {"half, then nothing", {{2}, {0}}, TFileError::FromTable(ecDiskFull), "DI.."},
        {"half, then a full disk",
         {{2}, {0, ERROR_DISK_FULL}},
         TFileError::FromTable(ecDiskFull),
         "DI.."},
        {"half, then a network error",
         {{2}, {0, ERROR_NETNAME_DELETED}},
         TFileError::Unlisted(ERROR_NETNAME_DELETED),
         "DI.."},
    };
    const std::array<std::uint8_t, 4> code = {'D', 'I', 'V', '3'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string file(120, '.');
        std::size_t calls = 0;
        const auto writeSome = [&](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
            const TWriteStep step = c.Steps.at(calls++);
            if (step.Error != 0) {
                return TWriteCall{.Error = step.Error};
            }
            const auto moved = std::min<std::size_t>(bytes.size(), step.Moves);
            std::copy_n(bytes.begin(), moved, file.begin() + static_cast<std::ptrdiff_t>(offset));
            return TWriteCall{.Moved = static_cast<std::uint32_t>(moved)};
        };
        EXPECT_EQ(WriteAllAt(112, code, writeSome), c.Status);
        EXPECT_EQ(calls, c.Steps.size());
        EXPECT_EQ(file.substr(112, 4), c.Code);
        EXPECT_EQ(file.substr(0, 112) + file.substr(116), std::string(116, '.'));
    }
}

// A fake ReadFile over a file of 8 bytes: each call gives at most the next count of `Limits` (as
// a network share may, anywhere in the file), or fails with the error of `FailAt` at that call; a
// call past the counts has no limit. From the end on it reads nothing, as ReadFile does.
struct TShortReads {
    std::vector<std::size_t> Limits;
    std::optional<std::pair<std::size_t, DWORD>> FailAt;
    std::size_t Calls = 0;

    TReadCall operator()(std::uint64_t offset, std::span<std::uint8_t> buffer) {
        static constexpr std::string_view File = "RIFFdiv3";
        const std::size_t call = Calls++;
        if (FailAt && FailAt->first == call) {
            return TReadCall{.Error = FailAt->second};
        }
        std::size_t count = offset < File.size() ? File.size() - offset : 0;
        count = std::min(count, buffer.size());
        if (call < Limits.size()) {
            count = std::min(count, Limits[call]);
        }
        std::copy_n(File.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(offset, 8)),
                    count, buffer.begin());
        return TReadCall{.Read = static_cast<std::uint32_t>(count)};
    }
};

TEST(ReadAllAtTest, GoesOnAfterAShortReadUntilEveryByteIsReadOrTheFileEnds) {
    // A first read cut short after each byte of the file, then the rest.
    for (std::size_t first = 1; first <= 8; ++first) {
        SCOPED_TRACE(first);
        std::array<std::uint8_t, 8> buffer{};
        TShortReads reads{.Limits = {first}};
        EXPECT_EQ(ReadAllAt(0, buffer, [&](auto at, auto rest) { return reads(at, rest); }),
                  std::nullopt);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "RIFFdiv3");
        EXPECT_EQ(reads.Calls, first == 8 ? 1u : 2u);
    }

    struct TCase {
        const char* Name;
        std::uint64_t Offset;
        std::size_t Size;
        TShortReads Reads;
        TFileStatus Status;
        std::string Read; // the start of the buffer afterwards
        std::size_t Calls;
    };
    const std::vector<TCase> cases = {
        {"a byte at a time", 4, 4, {.Limits = {1, 1, 1, 1}}, std::nullopt, "div3", 4},
        {"short, then the real end",
         4,
         8,
         {.Limits = {2}},
         TFileError::FromTable(ecReadBeyondEndOfFile),
         "div3",
         3},
        {"short, then the end as an error",
         4,
         8,
         {.Limits = {2, 2}, .FailAt = {{2, ERROR_HANDLE_EOF}}},
         TFileError::FromTable(ecReadBeyondEndOfFile),
         "div3",
         3},
        {"from the end on", 8, 4, {}, TFileError::FromTable(ecReadBeyondEndOfFile), "", 1},
        {"short, then a network error",
         0,
         8,
         {.Limits = {2}, .FailAt = {{1, ERROR_NETNAME_DELETED}}},
         TFileError::Unlisted(ERROR_NETNAME_DELETED),
         "RI",
         2},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint8_t> buffer(c.Size, '.');
        EXPECT_EQ(
            ReadAllAt(c.Offset, buffer, [&](auto at, auto rest) { return c.Reads(at, rest); }),
            c.Status);
        EXPECT_EQ(std::string(buffer.begin(),
                              buffer.begin() + static_cast<std::ptrdiff_t>(c.Read.size())),
                  c.Read);
        EXPECT_EQ(c.Reads.Calls, c.Calls);
    }
}

TEST_F(WindowsFileServicesTest, FailedCallsReportTheWindowsError) {
    const std::string held = MakeFile("held.avi");
    THeldFile other(held, GENERIC_READ, 0);

    const auto missingFile = Services.GetAttributes(Folder.File("missing.avi"));
    ASSERT_FALSE(missingFile);
    EXPECT_EQ(missingFile.Error(), (TFileError{2, "File not found"}));

    const auto missingFolder = Services.Open(Folder.File("missing\\a.avi"), TOpenAccess::oaRead);
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.Error(), (TFileError{3, "Invalid filename"}));

    // A wildcard pattern taken as a name names no file, also in the long form.
    for (const std::string& pattern :
         {Folder.File("none*.avi"), Folder.File("a?.avi"), "\\\\?\\" + Folder.File("*")}) {
        SCOPED_TRACE(pattern);
        const auto byPattern = Services.Open(pattern, TOpenAccess::oaRead);
        ASSERT_FALSE(byPattern);
        EXPECT_EQ(byPattern.Error(), (TFileError{2, "File not found"}));
    }

    const auto shared = Services.Open(held, TOpenAccess::oaReadWrite);
    ASSERT_FALSE(shared);
    EXPECT_EQ(shared.Error(), (TFileError{32, "I/O error 32"}));

    const auto notUtf8 = Services.GetAttributes(Folder.File("\xff.avi"));
    ASSERT_FALSE(notUtf8);
    EXPECT_EQ(notUtf8.Error().Code, ERROR_NO_UNICODE_TRANSLATION);

    // Cut at the null character, the path would name the folder.
    const auto withNull = Services.GetAttributes(Folder.Path() + std::string("\0.avi", 5));
    ASSERT_FALSE(withNull);
    EXPECT_EQ(withNull.Error().Code, ERROR_INVALID_NAME);
}

TEST_F(WindowsFileServicesTest, ReadsAndWritesAtAnOffsetAndShortReadsFail) {
    const std::string path = MakeFile("a.avi");
    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    const auto info = Services.GetInfo(*handle);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Size, 512u);
    EXPECT_EQ(info->Attributes, *Services.GetAttributes(path));

    std::array<std::uint8_t, 4> code{};
    EXPECT_FALSE(Services.ReadAt(*handle, 112, code));
    EXPECT_EQ(std::string(code.begin(), code.end()), "div3");
    const std::array<std::uint8_t, 4> written = {'D', 'I', 'V', '3'};
    EXPECT_FALSE(Services.WriteAt(*handle, 112, written));

    const TFileError shortRead{100, "Read beyond end of file"};
    EXPECT_EQ(Services.ReadAt(*handle, 510, code), shortRead);
    EXPECT_EQ(Services.ReadAt(*handle, 512, code), shortRead);
    EXPECT_EQ(Services.ReadAt(*handle, 1ull << 40, code), shortRead);
    EXPECT_FALSE(Services.Close(*handle));

    auto expected = AviBytes("DIV3");
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(WindowsFileServicesTest, OffsetsPastFourGibibytesReachTheirByte) {
    const std::string path = MakeFile("long.avi");
    const std::uint64_t end = (std::uint64_t{4} << 30) + 20;
    {
        const HANDLE file = ::CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size{};
        size.QuadPart = static_cast<LONGLONG>(end);
        EXPECT_TRUE(::SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
        EXPECT_TRUE(::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    EXPECT_EQ(Services.GetInfo(*handle)->Size, end);
    const std::array<std::uint8_t, 4> written = {'D', 'I', 'V', '3'};
    EXPECT_FALSE(Services.WriteAt(*handle, end - 8, written));
    std::array<std::uint8_t, 4> code{};
    EXPECT_FALSE(Services.ReadAt(*handle, 112, code));
    EXPECT_EQ(std::string(code.begin(), code.end()), "div3");
    EXPECT_FALSE(Services.ReadAt(*handle, end - 8, code));
    EXPECT_EQ(code, written);
    EXPECT_FALSE(Services.Close(*handle));

    // Written at the offset asked, not at that offset less 4 GiB.
    std::ifstream in(NativePath(path), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(end - 8));
    std::string tail(4, '\0');
    in.read(tail.data(), 4);
    EXPECT_EQ(tail, "DIV3");
    in.seekg(0);
    std::vector<std::uint8_t> head(512);
    in.read(reinterpret_cast<char*>(head.data()), 512);
    EXPECT_EQ(head, AviBytes("div3"));
}

TEST_F(WindowsFileServicesTest, TheWholeAttributeWordComesBack) {
    const DWORD cases[] = {
        FILE_ATTRIBUTE_READONLY,
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM,
    };
    for (const DWORD word : cases) {
        SCOPED_TRACE(word);
        const std::string path = MakeFile("attributes-" + std::to_string(word) + ".avi");
        SetAttributesOf(path, word);
        const DWORD before = AttributesOf(path);

        const auto attributes = Services.GetAttributes(path);
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->Word, before);
        EXPECT_TRUE(attributes->ReadOnly);
        EXPECT_TRUE(attributes->RegularFile);

        // Through a handle that may change the attributes but not the bytes.
        const auto handle = Services.Open(path, TOpenAccess::oaReadAndAttributes);
        ASSERT_TRUE(handle);
        EXPECT_FALSE(Services.ClearReadOnly(*handle, *attributes));
        EXPECT_EQ(AttributesOf(path), before & ~DWORD{FILE_ATTRIBUTE_READONLY});
        EXPECT_FALSE(Services.GetInfo(*handle)->Attributes.ReadOnly);

        EXPECT_FALSE(Services.SetAttributes(*handle, *attributes));
        EXPECT_EQ(AttributesOf(path), before);
        EXPECT_FALSE(Services.Close(*handle));
    }
}

TEST_F(WindowsFileServicesTest, ReadOnlyFilesAreDecidedByTheirAttribute) {
    const DWORD word = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    const std::string skipped = MakeFile("skipped.avi");
    const std::string processed = MakeFile("processed.avi");
    SetAttributesOf(skipped, word);
    SetAttributesOf(processed, word);
    const DWORD before = AttributesOf(processed);

    // Wine lets a process running as root write to a read-only file; what counts is that the run
    // leaves the file alone because of its attribute.
    Run({skipped});
    EXPECT_EQ(Tally, (TBatchTally{.ReadOnlySkipped = 1}));
    EXPECT_EQ(ReadBytes(skipped), AviBytes("div3"));

    Tally = {};
    Run({processed}, {.ProcessReadOnly = true});
    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 1, .Processed = 1}));
    EXPECT_EQ(ReadBytes(processed), AviBytes("DIV3"));
    EXPECT_EQ(AttributesOf(processed), before);
}

TEST_F(WindowsFileServicesTest, DatesComeBackExactlyOnBothSidesOfAClockChange) {
    const std::string summer = MakeFile("summer.avi");
    const std::string winter = MakeFile("winter.avi");
    SetLastWriteTicks(summer, SummerTicks);
    SetLastWriteTicks(winter, WinterTicks);

    const auto summerDate = Services.GetLastWriteTime(summer);
    ASSERT_TRUE(summerDate);
    EXPECT_EQ(summerDate->LastWrite, (TFileTime{.Seconds = 1310733296, .Nanoseconds = 123456700}));

    Dates.CaptureDates(Services, {summer, winter});
    Run({summer, winter}, {.KeepFileDate = true});
    EXPECT_EQ(Tally.Processed, 2);
    EXPECT_EQ(LastWriteTicks(summer), SummerTicks);
    EXPECT_EQ(LastWriteTicks(winter), WinterTicks);
    EXPECT_EQ(ReadBytes(winter), AviBytes("DIV3"));

    // Set the other way round, each time lands on the tick it names, the last-access time too,
    // and the open file tells both.
    const auto handle = Services.Open(summer, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    const TFileTime winterTime = Services.GetLastWriteTime(winter)->LastWrite;
    const TFileTime summerTime = Services.GetLastWriteTime(summer)->LastWrite;
    EXPECT_FALSE(
        Services.SetFileTimes(*handle, {.LastAccess = summerTime, .LastWrite = winterTime}));
    const auto info = Services.GetInfo(*handle);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->LastWrite, winterTime);
    EXPECT_EQ(info->LastAccess, summerTime);
    EXPECT_FALSE(Services.Close(*handle));
    EXPECT_EQ(LastWriteTicks(summer), WinterTicks);
}

// A player or thumbnailer holds a file open in another process: its date is noted all the same,
// from the attribute query, and a file it shares is rewritten and gets that date back.
TEST_F(WindowsFileServicesTest, AFileOthersHoldOpenKeepsItsDateAndIsOnlyOpenedIfShared) {
    const std::string exclusive = MakeFile("exclusive.avi");
    const std::string shared = MakeFile("shared.avi");
    const std::string free = MakeFile("free.avi");
    for (const auto& path : {exclusive, shared, free}) {
        SetLastWriteTicks(path, SummerTicks);
    }
    {
        const THeldByOtherProcess locker(exclusive, false);
        const THeldByOtherProcess player(shared, true);
        Dates.CaptureDates(Services, {exclusive, shared, free});
        for (const auto& entry : Dates.Entries()) {
            ASSERT_TRUE(entry.Noted);
            EXPECT_EQ(entry.Noted->LastWrite, FileTimeFromTicks(SummerTicks));
        }

        const auto outcomes = Run({exclusive, shared, free}, {.KeepFileDate = true});
        EXPECT_EQ(outcomes[0].Kind, TFileOutcomeKind::foNotOpened);
        EXPECT_EQ(outcomes[0].Error, (TFileError{32, "I/O error 32"}));
        EXPECT_FALSE(outcomes[1].DateError);
        EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 2, .Processed = 2, .NotOpened = 1}));
    }
    EXPECT_EQ(ReadBytes(exclusive), AviBytes("div3"));
    EXPECT_EQ(ReadBytes(shared), AviBytes("DIV3"));
    EXPECT_EQ(LastWriteTicks(shared), SummerTicks);
    EXPECT_EQ(LastWriteTicks(free), SummerTicks);
}

TEST_F(WindowsFileServicesTest, AFileOthersShareIsProcessedAndGetsItsDateBack) {
    const std::string path = MakeFile("shared.avi");
    SetLastWriteTicks(path, WinterTicks);
    Dates.CaptureDates(Services, {path});
    {
        THeldFile player(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        Run({path}, {.KeepFileDate = true});
    }
    EXPECT_EQ(Tally.Processed, 1);
    EXPECT_EQ(ReadBytes(path), AviBytes("DIV3"));
    EXPECT_EQ(LastWriteTicks(path), WinterTicks);
}

TEST_F(WindowsFileServicesTest, FoldersAndDevicesCountAsNotOpened) {
    const auto outcomes = Run({Folder.Path(), "NUL", "\\\\.\\NUL"});
    EXPECT_EQ(Tally, (TBatchTally{.NotOpened = 3}));
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.Kind, TFileOutcomeKind::foNotRegularFile) << outcome.Path;
    }
}

TEST_F(WindowsFileServicesTest, NamesOutsideTheAnsiCodePageAndLongPathsAreProcessed) {
    const std::string greek = MakeFile("\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba"
                                       "\xce\xac.avi");
    const std::string japanese = MakeFile("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.avi");
    // A path well beyond MAX_PATH, through folders whose names together run to 300 characters.
    std::string deep = Folder.Path();
    for (int level = 0; level < 6; ++level) {
        deep += "\\" + std::string(50, static_cast<char>('a' + level));
        ASSERT_TRUE(::CreateDirectoryW(NativePath(deep).c_str(), nullptr)) << deep;
    }
    const std::string longPath = deep + "\\long.avi";
    WriteBytes(longPath, AviBytes("div3"));
    ASSERT_GT(longPath.size(), std::size_t{MAX_PATH});

    Dates.CaptureDates(Services, {greek, japanese, longPath});
    Run({greek, japanese, longPath}, {.KeepFileDate = true});
    EXPECT_EQ(Tally, (TBatchTally{.NewCompressedBefore = 3, .Processed = 3}));
    for (const auto& path : {greek, japanese, longPath}) {
        EXPECT_EQ(ReadBytes(path), AviBytes("DIV3")) << path;
    }
    for (const auto& entry : Dates.Entries()) {
        EXPECT_TRUE(entry.Noted);
    }
}

TEST_F(WindowsFileServicesTest, AFileHasOneIdentityWhateverNameReachesIt) {
    const std::string path = MakeFile("Same.avi");
    const std::string other = MakeFile("other.avi");

    const auto identity = Services.GetAttributes(path)->Identity;
    ASSERT_TRUE(identity);
    EXPECT_EQ(Services.GetAttributes(Folder.File("SAME.AVI"))->Identity, identity);
    EXPECT_EQ(Services.GetAttributes(Folder.File(".\\Same.avi"))->Identity, identity);
    EXPECT_NE(Services.GetAttributes(other)->Identity, identity);
}

// Whoever may write to the folder swaps the name, just before the run opens it, for another file
// or for a folder: neither the file looked at nor what the name reaches now is changed, and the
// run goes on to the next file. Once the run holds the file open, its name cannot be moved at all:
// the run does not share deleting, so the swap is refused and the file is processed.
TEST_F(WindowsFileServicesTest, ANameSwappedBeforeAnOpenChangesNothing) {
    using enum TFileOutcomeKind;
    const struct {
        const char* Name;
        DWORD Attributes; // set on the file looked at
        int OpenBeforeSwap;
        bool ToFolder;
        TFileOutcomeKind Kind;
    } cases[] = {
        {"writable file, another file", FILE_ATTRIBUTE_ARCHIVE, 0, false, foChanged},
        {"writable file, folder", FILE_ATTRIBUTE_ARCHIVE, 0, true, foNotOpened},
        {"read-only file, another file", FILE_ATTRIBUTE_READONLY, 0, false, foChanged},
        {"read-only file, folder", FILE_ATTRIBUTE_READONLY, 0, true, foNotOpened},
        {"read-only file held open, another file", FILE_ATTRIBUTE_READONLY, 1, false, foRewritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempFolder folder;
        const std::string name = folder.File("a.avi");
        const std::string moved = folder.File("moved.avi");
        const std::string other = folder.File("other.avi");
        const std::string next = folder.File("next.avi");
        for (const auto& path : {name, other, next}) {
            WriteBytes(path, AviBytes("div3"));
            SetLastWriteTicks(path, SummerTicks);
        }
        SetAttributesOf(name, c.Attributes);
        SetAttributesOf(other, FILE_ATTRIBUTE_HIDDEN);
        const DWORD lookedAtWord = AttributesOf(name);
        const DWORD otherWord = AttributesOf(other);

        TFaultyFileServices swapping(Services);
        int opens = 0;
        bool swapped = false;
        swapping.OnCall = [&](TCall call) {
            if (call != TCall::Open || opens++ != c.OpenBeforeSwap) {
                return;
            }
            swapped = ::MoveFileW(NativePath(name).c_str(), NativePath(moved).c_str());
            if (!swapped) {
                EXPECT_EQ(::GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
            } else if (c.ToFolder) {
                ASSERT_TRUE(::CreateDirectoryW(NativePath(name).c_str(), nullptr));
            } else {
                ASSERT_TRUE(::MoveFileW(NativePath(other).c_str(), NativePath(name).c_str()));
            }
        };
        TFileDates dates;
        dates.CaptureDates(Services, {name, next});
        TBatchTally tally;
        std::vector<TFileOutcome> outcomes;
        const TRunOptions options{.KeepFileDate = true, .ProcessReadOnly = true};
        TBatchContext context{swapping, options, dates, tally,
                              [&](const TFileOutcome& o) { outcomes.push_back(o); }};
        RunBatch({name, next}, context);

        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes[0].Kind, c.Kind);
        EXPECT_EQ(outcomes[1].Kind, foRewritten);
        EXPECT_TRUE(swapping.OpenHandles.empty());
        const std::string lookedAt = swapped ? moved : name;
        EXPECT_EQ(ReadBytes(lookedAt), AviBytes(c.Kind == foRewritten ? "DIV3" : "div3"));
        EXPECT_EQ(AttributesOf(lookedAt), lookedAtWord);
        EXPECT_EQ(LastWriteTicks(lookedAt), SummerTicks);
        if (swapped && !c.ToFolder) {
            EXPECT_EQ(ReadBytes(name), AviBytes("div3"));
            EXPECT_EQ(AttributesOf(name), otherWord);
            EXPECT_EQ(LastWriteTicks(name), SummerTicks);
        }
        if (swapped && c.ToFolder) {
            ::RemoveDirectoryW(NativePath(name).c_str());
        }
    }
}

// Every entry of an open folder, read batch by batch to its end, by name.
std::map<std::string, TFolderEntry> ListAll(TWindowsFileServices& services, TFolderHandle folder) {
    std::map<std::string, TFolderEntry> entries;
    TFolderBatch batch;
    while (!batch.End) {
        EXPECT_FALSE(services.ReadFolder(folder, HasAviName, batch));
        for (const auto& entry : batch.Entries) {
            entries[entry.Name] = entry;
        }
    }
    return entries;
}

// Hidden and system files are listed as Explorer lists them with hidden files shown; the
// listing's identities are those the file's own attributes give.
TEST_F(WindowsFileServicesTest, AFolderListsEveryEntryWithItsKindAndIdentity) {
    const std::string hidden = MakeFile("hidden.avi");
    const std::string system = MakeFile("system.AVI");
    SetAttributesOf(hidden, FILE_ATTRIBUTE_HIDDEN);
    SetAttributesOf(system, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    MakeFile("notes.txt");
    const std::string sub = Folder.File("Sub");
    ASSERT_TRUE(::CreateDirectoryW(NativePath(sub).c_str(), nullptr));

    const auto opened = Services.OpenFolder(Folder.Path());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Identity, Services.GetAttributes(Folder.Path())->Identity);
    const auto entries = ListAll(Services, opened->Handle);
    EXPECT_FALSE(Services.CloseFolder(opened->Handle));

    using enum TFolderEntryKind;
    ASSERT_EQ(entries.size(), 3u); // notes.txt is not wanted
    for (const auto& [path, name] : {std::pair{hidden, "hidden.avi"}, {system, "system.AVI"}}) {
        EXPECT_EQ(entries.at(name).Kind, fkRegularFile) << name;
        EXPECT_EQ(entries.at(name).Identity, Services.GetAttributes(path)->Identity) << name;
    }
    EXPECT_EQ(entries.at("Sub").Kind, fkFolder);
    EXPECT_EQ(entries.at("Sub").Identity, Services.GetAttributes(sub)->Identity);
}

TEST_F(WindowsFileServicesTest, AWalkTakesHiddenFilesInExplorersOrderAndNamesWhatItCannotOpen) {
    for (const char* name : {"b.avi", "C.avi", "A.AVI", "x.txt"}) {
        MakeFile(name);
    }
    SetAttributesOf(Folder.File("C.avi"), FILE_ATTRIBUTE_HIDDEN);
    for (const char* sub : {"b-sub", "A-sub"}) {
        ASSERT_TRUE(::CreateDirectoryW(NativePath(Folder.File(sub)).c_str(), nullptr));
        MakeFile(std::string(sub) + "\\in.avi");
    }
    // The first subfolder the walk opens is renamed away just before, and another folder takes
    // its name: the walk does not enter what it did not list.
    const TTempFolder elsewhere;
    const std::string other = elsewhere.File("other");
    ASSERT_TRUE(::CreateDirectoryW(NativePath(other).c_str(), nullptr));
    WriteBytes(other + "\\planted.avi", AviBytes("div3"));
    TFaultyFileServices swapping(Services);
    swapping.OnCall = [&](TCall call) {
        if (call == TCall::OpenChildFolder &&
            ::GetFileAttributesW(NativePath(other).c_str()) != INVALID_FILE_ATTRIBUTES) {
            ASSERT_TRUE(::MoveFileW(NativePath(Folder.File("A-sub")).c_str(),
                                    NativePath(Folder.File("moved")).c_str()));
            ASSERT_TRUE(
                ::MoveFileW(NativePath(other).c_str(), NativePath(Folder.File("A-sub")).c_str()));
        }
    };

    const auto expanded = ExpandFolders({Folder.Path()}, {.Services = swapping});

    EXPECT_EQ(expanded.Selection.Paths,
              (std::vector<std::string>{Folder.File("A.AVI"), Folder.File("b.avi"),
                                        Folder.File("C.avi"), Folder.File("b-sub\\in.avi")}));
    ASSERT_EQ(expanded.Problems.size(), 1u);
    EXPECT_EQ(DescribeWalkProblem(expanded.Problems[0]),
              Folder.File("A-sub") + ": folder changed while being looked in, skipped");
}

// Symbolic links, to a file and to a folder, are listed as links, never as what they reach.
TEST_F(WindowsFileServicesTest, LinksAreListedAsLinks) {
    const std::string target = MakeFile("target.avi");
    const std::string sub = Folder.File("sub");
    ASSERT_TRUE(::CreateDirectoryW(NativePath(sub).c_str(), nullptr));
    const DWORD unprivileged = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!::CreateSymbolicLinkW(NativePath(Folder.File("link.avi")).c_str(),
                               NativePath(target).c_str(), unprivileged) ||
        !::CreateSymbolicLinkW(NativePath(Folder.File("link-to-sub")).c_str(),
                               NativePath(sub).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged)) {
        GTEST_SKIP() << "symbolic links cannot be made here (error " << ::GetLastError() << ")";
    }
    // Wine 8 answers that it made them, and makes nothing.
    if (::GetFileAttributesW(NativePath(Folder.File("link.avi")).c_str()) ==
        INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "the symbolic links were reported made but are not there";
    }

    const auto opened = Services.OpenFolder(Folder.Path());
    ASSERT_TRUE(opened);
    const auto entries = ListAll(Services, opened->Handle);
    EXPECT_FALSE(Services.CloseFolder(opened->Handle));

    ASSERT_EQ(entries.count("link.avi"), 1u);
    EXPECT_EQ(entries.at("link.avi").Kind, TFolderEntryKind::fkLink);
    // Listed as a folder, it would come whatever its name; as a link, its name is not wanted.
    EXPECT_EQ(entries.count("link-to-sub"), 0u);
}

// Wine makes no links, so what the listing makes of their attributes is checked here.
TEST(WindowsFileServices, ReparsePointsThatStandForOtherNamesAreLinks) {
    using enum TFolderEntryKind;
    constexpr DWORD Reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    constexpr DWORD Directory = FILE_ATTRIBUTE_DIRECTORY;
    const struct {
        const char* Name;
        DWORD Attributes;
        DWORD Tag;
        TFolderEntryKind Kind;
    } cases[] = {
        {"file", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, 0,
         fkRegularFile},
        {"folder", Directory | FILE_ATTRIBUTE_HIDDEN, 0, fkFolder},
        {"symbolic link to a file", Reparse, IO_REPARSE_TAG_SYMLINK, fkLink},
        {"symbolic link to a folder", Reparse | Directory, IO_REPARSE_TAG_SYMLINK, fkLink},
        {"junction", Reparse | Directory, IO_REPARSE_TAG_MOUNT_POINT, fkLink},
        {"file kept in a cloud", Reparse, IO_REPARSE_TAG_CLOUD_6, fkRegularFile},
        {"deduplicated file", Reparse, IO_REPARSE_TAG_DEDUP, fkRegularFile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderEntryKind(c.Attributes, c.Tag), c.Kind) << c.Name;
    }
}

TEST(WindowsFileServices, NamesSortAsExplorerSortsThemLettersOfEitherCaseAlike) {
    const TWindowsFileServices services;
    EXPECT_LT(services.CompareNames("a.avi", "B.avi"), 0);
    EXPECT_GT(services.CompareNames("b.avi", "A.avi"), 0);
    EXPECT_EQ(services.CompareNames("\xc3\x89t\xc3\xa9.avi", "\xc3\xa9T\xc3\x89.AVI"), 0);
    EXPECT_LT(services.CompareNames("a", "a.avi"), 0);
}

} // namespace
} // namespace fourmend
