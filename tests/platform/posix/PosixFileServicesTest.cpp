// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PosixFileServices.h"
#include "FolderWalk.h"
#include "PermissionBound.h"
#include "TempDir.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// An errno with an entry in the table takes the table's message, and several may share one. Any
// other keeps its own number in the message. The numbers spelled out here, such as 100 for
// ENETDOWN, are those of Linux. ENETDOWN and ENETUNREACH matter most: their 100 and 101 are also
// the table's codes for a read beyond the end and for a full disk, and they must not come out with
// those messages.
TEST(FileErrorFromErrno, MapsPlatformErrorsIntoTheTable) {
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOENT, "File not found"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EROFS, "File access denied"},
        {ENOSPC, "Disk full"},
        {EDQUOT, "Disk full"},
        {EFBIG, "Disk full"},
        {EIO, "I/O error 5"},
        {EINTR, "I/O error 4"},
        {ESRCH, "I/O error 3"},
        {ENETDOWN, "I/O error 100"},
        {ENETUNREACH, "I/O error 101"},
        {EISDIR, "I/O error 21"},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(FileErrorFromErrno(error).Message, message) << error;
    }
    // ENOSPC gives up its own number for the table's 101, while EIO, which has no entry, keeps 5
    // as its code.
    EXPECT_EQ(FileErrorFromErrno(ENOSPC).Code, 101);
    EXPECT_EQ(FileErrorFromErrno(EIO).Code, 5);
}

class PosixFileServicesTest : public ::testing::Test {
protected:
    // Declared before Services, so it is destroyed after it.
    TTempDir Dir;
    TPosixFileServices Services;
};

TEST_F(PosixFileServicesTest, ReadsAndWritesFourBytesInPlace) {
    const std::string path = Dir.File("a.avi");
    const auto original = AviBytes("div3");
    WriteFile(path, original);

    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    const auto info = Services.GetInfo(*handle);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Size, original.size());
    // The attributes told through the handle and those told by name must agree as long as the name
    // still reaches the same file.
    EXPECT_EQ(info->Attributes, *Services.GetAttributes(path));
    std::array<std::uint8_t, 4> code{};
    // A status is an optional error, empty on success, so EXPECT_FALSE on a call here and below
    // means that it worked.
    EXPECT_FALSE(Services.ReadAt(*handle, 112, code));
    EXPECT_EQ(std::string(code.begin(), code.end()), "div3");
    const std::array<std::uint8_t, 4> target = {'D', 'I', 'V', '3'};
    EXPECT_FALSE(Services.WriteAt(*handle, 112, target));
    EXPECT_FALSE(Services.Close(*handle));

    // The whole file is compared, not only the four bytes at 112, so that a write that touched or
    // moved anything else would fail here.
    EXPECT_EQ(ReadFile(path), WithCode(original, "DIV3"));
}

TEST_F(PosixFileServicesTest, ReportsWhyAFileCannotBeOpened) {
    const auto missing = Services.Open(Dir.File("missing.avi"), TOpenAccess::oaReadWrite);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().Message, "File not found");
    EXPECT_EQ(Services.GetAttributes(Dir.File("missing.avi")).Error().Code, 2);

    // A name of 300 bytes is over the usual limit of 255 for one path component, so the system
    // answers ENAMETOOLONG.
    const auto tooLong = Services.Open(Dir.File(std::string(300, 'x')), TOpenAccess::oaReadWrite);
    EXPECT_EQ(tooLong.Error().Message, "Invalid filename");

    // A folder cannot be opened for writing. The system says EISDIR, which has no entry in the
    // table and so shows as its number, 21.
    EXPECT_EQ(Services.Open(Dir.Path(), TOpenAccess::oaReadWrite).Error().Message, "I/O error 21");
}

// The file is 114 bytes long, so a read of four bytes at 112 finds only bytes 112 and 113. That
// must come back as an error and not as a success with half a code in the buffer.
TEST_F(PosixFileServicesTest, AShortReadIsReadBeyondEndOfFile) {
    const std::string path = Dir.File("short.avi");
    WriteFile(path, AviBytes("", 114));
    const auto handle = Services.Open(path, TOpenAccess::oaRead);
    ASSERT_TRUE(handle);
    std::array<std::uint8_t, 4> code{};
    const auto status = Services.ReadAt(*handle, 112, code);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Code, 100);
    EXPECT_EQ(status->Message, "Read beyond end of file");
    EXPECT_FALSE(Services.Close(*handle));
}

TEST_F(PosixFileServicesTest, AWritePastTheFileSizeLimitIsDiskFull) {
    const std::string path = Dir.File("limited.avi");
    WriteFile(path, AviBytes("", 112));
    // The file size limit lets only two of the four bytes through and refuses the rest; run in a
    // child so the limit does not outlive the test.
    const auto writeWithinLimit = [&] {
        // By default SIGXFSZ ends the process when a write crosses the limit. With the signal
        // ignored, the write fails with EFBIG instead, which is the error under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 114 bytes: the file has 112, so two more fit.
        const struct rlimit limit = {114, 114};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
        const std::array<std::uint8_t, 4> code = {'D', 'I', 'V', '3'};
        const auto status = Services.WriteAt(*handle, 112, code);
        // The child reports through its exit code: the status code (101 for a full disk) if the
        // message is right, otherwise 1. std::_Exit leaves at once, without running destructors or
        // exit handlers in the child.
        std::_Exit(status && status->Message == "Disk full" ? status->Code : 1);
    };
    EXPECT_EXIT(writeWithinLimit(), ::testing::ExitedWithCode(101), "");
    // The parent sees what the child left on disk: 112 bytes and the two that fitted. A failed
    // write is not rolled back.
    EXPECT_EQ(StatOf(path).st_size, 114);
}

// One call of a fake pwrite: the bytes it moves, or -1 and the errno it sets.
struct TWriteStep {
    // At most this many bytes are moved. A count larger than what is offered is cut down to it,
    // and 0 stands for a write that succeeds without moving anything.
    ssize_t Moves;
    int Error = 0;
};

struct TWriteAllCase {
    const char* Name;
    // One step for each call expected, no more and no fewer: the test fails both when a step is
    // left over and when a call finds none.
    std::vector<TWriteStep> Steps;
    TFileStatus Status;
    std::string Code; // what stands at the offset afterwards
};

TEST(WriteAllAt, GoesOnAfterAShortWriteUntilEveryByteIsWritten) {
    const std::vector<TWriteAllCase> cases = {
        {"all at once", {{4}}, std::nullopt, "DIV3"},
        {"a byte at a time", {{1}, {1}, {1}, {1}}, std::nullopt, "DIV3"},
        {"three, then one", {{3}, {1}}, std::nullopt, "DIV3"},
        {"interrupted, then all", {{-1, EINTR}, {4}}, std::nullopt, "DIV3"},
        {"half, then nothing", {{2}, {0}}, TFileError::FromTable(ecDiskFull), "DI.."},
        {"half, then past the limit",
         {{2}, {-1, EFBIG}},
         TFileError::FromTable(ecDiskFull),
         "DI.."},
        {"half, then a disk error", {{2}, {-1, EIO}}, TFileError::Unlisted(EIO), "DI.."},
    };
    const std::array<std::uint8_t, 4> code = {'D', 'I', 'V', '3'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The dots make each byte that was not written visible. The code belongs at 112 to 115,
        // which leaves four dots behind it to catch a write that runs on.
        std::string file(120, '.');
        std::size_t calls = 0;
        const auto writeSome = [&](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
            // at() throws when there are more calls than steps, so a loop that goes on too long
            // fails the test rather than reading past the script.
            const TWriteStep step = c.Steps.at(calls++);
            if (step.Moves < 0) {
                errno = step.Error;
                return ssize_t{-1};
            }
            const auto moved = std::min(bytes.size(), static_cast<std::size_t>(step.Moves));
            std::copy_n(bytes.begin(), moved, file.begin() + static_cast<std::ptrdiff_t>(offset));
            return static_cast<ssize_t>(moved);
        };
        // The lambda captures file and calls by reference, so both hold the outcome here even if
        // the callable itself is copied.
        EXPECT_EQ(WriteAllAt(112, code, writeSome), c.Status);
        EXPECT_EQ(calls, c.Steps.size());
        EXPECT_EQ(file.substr(112, 4), c.Code);
        // All bytes around the code, 112 before it and 4 after, must still be dots.
        EXPECT_EQ(file.substr(0, 112) + file.substr(116), std::string(116, '.'));
    }
}

// A fake pread over a file of 8 bytes: each call gives at most the next count of `limits`
// (as a network or FUSE file system may, anywhere in the file), or fails once with the errno of
// `failAt` at that call; a call past the counts has no limit.
struct TShortReads {
    // Indexed by call number, counted from 0. A call that fails uses up its number as well, so the
    // limit at that index is passed over.
    std::vector<std::size_t> Limits;
    // The number of the call that fails, counted from 0, and the errno it sets.
    std::optional<std::pair<std::size_t, int>> FailAt;
    std::size_t Calls = 0;

    ssize_t operator()(std::uint64_t offset, std::span<std::uint8_t> buffer) {
        static constexpr std::string_view File = "RIFFdiv3";
        // Counted before the failure is decided, so that the repeated call gets the next number
        // and does not fail again.
        const std::size_t call = Calls++;
        if (FailAt && FailAt->first == call) {
            errno = FailAt->second;
            return -1;
        }
        // At or past the end the count is 0, as pread answers there. Testing first also keeps the
        // unsigned subtraction from wrapping round.
        std::size_t count = offset < File.size() ? File.size() - offset : 0;
        count = std::min(count, buffer.size());
        if (call < Limits.size()) {
            count = std::min(count, Limits[call]);
        }
        // The offset is capped at 8, the length of File, so that the iterator stays within the
        // text even for an offset far past the end, where the count is 0 anyway.
        std::copy_n(File.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(offset, 8)),
                    count, buffer.begin());
        return static_cast<ssize_t>(count);
    }
};

TEST(ReadAllAt, GoesOnAfterAShortReadUntilEveryByteIsReadOrTheFileEnds) {
    // A first read cut short after each byte of the file, then the rest.
    for (std::size_t first = 0; first <= 8; ++first) {
        SCOPED_TRACE(first);
        std::array<std::uint8_t, 8> buffer{};
        // Only the first call is limited. With first = 3 it gives "RIF", and the second call, at
        // offset 3, gives the other five bytes.
        TShortReads reads{.Limits = {first}};
        const TFileStatus status =
            ReadAllAt(0, buffer, [&](auto at, auto rest) { return reads(at, rest); });
        if (first == 0) {
            // Nothing read is the end of the file, wherever it comes.
            EXPECT_EQ(status, TFileError::FromTable(ecReadBeyondEndOfFile));
            continue;
        }
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "RIFFdiv3");
        // A first read of all 8 bytes must end the loop without another call to look for the end
        // of the file; any shorter one takes exactly one more.
        EXPECT_EQ(reads.Calls, first == 8 ? 1u : 2u);
    }

    struct TCase {
        const char* Name;
        std::uint64_t Offset;
        std::size_t Size;
        TShortReads Reads;
        TFileStatus Status;
        // Also filled in for the failing cases: bytes read before the error stay in the buffer.
        std::string Read; // the start of the buffer afterwards
        std::size_t Calls;
    };
    // In "short, then the real end", 8 bytes are asked for at offset 4, where only 4 are left: the
    // first call gives "di", the second "v3", and the third gives 0, which is what tells the end
    // from a short read. In "nothing asked" the very first call would fail, so success with 0
    // calls proves that an empty buffer is answered without reading.
    const std::vector<TCase> cases = {
        {"a byte at a time", 4, 4, {.Limits = {1, 1, 1, 1}}, std::nullopt, "div3", 4},
        {"interrupted, then all", 4, 4, {.FailAt = {{0, EINTR}}}, std::nullopt, "div3", 2},
        {"short, interrupted, then the rest",
         0,
         8,
         {.Limits = {3}, .FailAt = {{1, EINTR}}},
         std::nullopt,
         "RIFFdiv3",
         3},
        {"short, then the real end",
         4,
         8,
         {.Limits = {2}},
         TFileError::FromTable(ecReadBeyondEndOfFile),
         "div3",
         3},
        {"from the end on", 8, 4, {}, TFileError::FromTable(ecReadBeyondEndOfFile), "", 1},
        {"short, then a device error",
         0,
         8,
         {.Limits = {2}, .FailAt = {{1, EIO}}},
         TFileError::Unlisted(EIO),
         "RI",
         2},
        {"nothing asked", 0, 0, {.FailAt = {{0, EIO}}}, std::nullopt, "", 0},
    };
    // Taken by copy, because the table is const and the fake reader counts its calls in itself.
    for (auto c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint8_t> buffer(c.Size, '.');
        const TFileStatus status =
            ReadAllAt(c.Offset, buffer, [&](auto at, auto rest) { return c.Reads(at, rest); });
        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(std::string(buffer.begin(),
                              buffer.begin() + static_cast<std::ptrdiff_t>(c.Read.size())),
                  c.Read);
        EXPECT_EQ(c.Reads.Calls, c.Calls);
    }
}

TEST_F(PosixFileServicesTest, ReadOnlyIsTheOwnerWriteBitAndTheWholeModeComesBack) {
    const std::string path = Dir.File("ro.avi");
    WriteFile(path, AviBytes("div3"));
    // 04444 is read permission for everyone plus the set-user-ID bit. The extra bit lies outside
    // the usual nine, so it shows whether the whole mode is kept.
    ASSERT_EQ(::chmod(path.c_str(), 04444), 0);

    const auto attributes = Services.GetAttributes(path);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->ReadOnly);
    EXPECT_TRUE(attributes->RegularFile);
    EXPECT_EQ(attributes->Word, 04444u);

    // Through a handle that may read only, as a read-only file allows.
    const auto handle = Services.Open(path, TOpenAccess::oaReadAndAttributes);
    ASSERT_TRUE(handle);
    // Clearing adds the owner's write bit, 0200, to the mode passed in and nothing else: 04444
    // becomes 04644, with group and others still unable to write.
    EXPECT_FALSE(Services.ClearReadOnly(*handle, *attributes));
    EXPECT_EQ(ModeOf(path), 04644u);
    // The handle tells the new state at once, without being opened again.
    EXPECT_FALSE(Services.GetInfo(*handle)->Attributes.ReadOnly);

    // The attributes taken before the change are enough to undo it, set-user-ID bit included.
    EXPECT_FALSE(Services.SetAttributes(*handle, *attributes));
    EXPECT_EQ(ModeOf(path), 04444u);
    EXPECT_FALSE(Services.Close(*handle));
}

TEST_F(PosixFileServicesTest, TellsRegularFilesFromOtherPaths) {
    const std::string fifo = Dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string socketPath = Dir.File("socket");
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy stops one byte short of the array, and the structure was zeroed above, so the path
    // is ended by a zero whatever its length.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what makes the socket appear as an entry in the folder.
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // These are a pipe, a socket, a folder and a character device.
    for (const std::string& path : {fifo, socketPath, Dir.Path(), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Services.GetAttributes(path)->RegularFile);
    }
    // A pipe opens without waiting for a writer, and is refused before anything is read.
    const auto handle = Services.Open(fifo, TOpenAccess::oaReadWrite);
    // The open itself succeeds. It is the attributes read through the handle that tell a caller
    // this is no regular file.
    ASSERT_TRUE(handle);
    EXPECT_FALSE(Services.GetInfo(*handle)->Attributes.RegularFile);
    EXPECT_FALSE(Services.Close(*handle));
    ::close(socketFd);
}

TEST_F(PosixFileServicesTest, DescriptorsAreNotInheritedByOtherPrograms) {
    const std::string path = Dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    // The handle's value is the descriptor itself. With FD_CLOEXEC set, the system closes it when
    // the process starts another program through exec.
    EXPECT_TRUE(::fcntl(static_cast<int>(handle->Value), F_GETFD) & FD_CLOEXEC);
    EXPECT_FALSE(Services.Close(*handle));
}

TEST_F(PosixFileServicesTest, SetsBothTimesInOneCallAndTheOpenFileTellsThem) {
    const std::string path = Dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    // utimensat takes the access time first and the modification time second. The two differ here,
    // so that a mix-up of them would show.
    const struct timespec times[2] = {{.tv_sec = 1'000'000'000, .tv_nsec = 0},
                                      {.tv_sec = 1'100'000'000, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // The mode is changed before the open, so that the handle is taken on a file that already is
    // read-only.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    // Through a handle that may not write the bytes, as a read-only file is opened.
    const auto handle = Services.Open(path, TOpenAccess::oaReadAndAttributes);
    ASSERT_TRUE(handle);
    const auto opened = Services.GetInfo(*handle);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->LastAccess, (TFileTime{.Seconds = 1'000'000'000}));
    EXPECT_EQ(opened->LastWrite, (TFileTime{.Seconds = 1'100'000'000}));
    // The nanoseconds are filled in as well, so that a time cut down to whole seconds or
    // microseconds would not compare equal.
    const TFileTime time{.Seconds = 1'559'549'737, .Nanoseconds = 987'654'321};
    const TFileTime access{.Seconds = 1'000'000'001, .Nanoseconds = 5};
    EXPECT_FALSE(Services.SetFileTimes(*handle, {.LastAccess = access, .LastWrite = time}));
    const auto set = Services.GetInfo(*handle);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->LastWrite, time);
    EXPECT_EQ(set->LastAccess, access);
    EXPECT_FALSE(Services.Close(*handle));
    // Asked by name after the handle is closed, so the times must have stayed with the file.
    const auto date = Services.GetLastWriteTime(path);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->LastWrite, time);
    // The date comes with the identity of the file it belongs to, which lets a caller tell whether
    // the name still reaches the file it knew.
    EXPECT_EQ(date->Identity, Services.GetAttributes(path)->Identity);

    // Checked once more with a plain stat, so that the same mistake in setting and in reading the
    // times could not cancel itself out.
    const auto status = StatOf(path);
    EXPECT_EQ(status.st_mtim.tv_sec, 1'559'549'737);
    EXPECT_EQ(status.st_mtim.tv_nsec, 987'654'321);
    EXPECT_EQ(status.st_atim.tv_sec, 1'000'000'001);
    EXPECT_EQ(status.st_atim.tv_nsec, 5);

    EXPECT_EQ(Services.GetLastWriteTime(Dir.File("missing.avi")).Error().Code, ecFileNotFound);
}

// The calls on an open file reach the file that was opened, whatever its name reaches later.
TEST_F(PosixFileServicesTest, ChangesThroughAHandleStayWithTheFileOpened) {
    const std::string path = Dir.File("a.avi");
    const std::string victim = Dir.File("victim.avi");
    WriteFile(path, AviBytes("div3"));
    WriteFile(victim, AviBytes("div3"));
    // 0600 is a mode that the change below would not produce, so a change that went through the
    // name to this file would be seen.
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    const auto attributes = Services.GetAttributes(path);
    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);

    // The swap comes after the open: the file opened is now called moved.avi, and its old name is
    // a link to the victim.
    ASSERT_EQ(::rename(path.c_str(), Dir.File("moved.avi").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    // The new mode is worked out from the word given: 0444 with the owner's write bit is 0644, the
    // mode expected of moved.avi below.
    EXPECT_FALSE(Services.ClearReadOnly(*handle, TFileAttributes{.Word = 0444}));
    EXPECT_FALSE(Services.SetFileTimes(*handle, {.LastWrite = {.Seconds = 1'000'000'000}}));
    EXPECT_FALSE(Services.Close(*handle));

    EXPECT_EQ(ModeOf(victim), 0600u);
    EXPECT_NE(StatOf(victim).st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(ModeOf(Dir.File("moved.avi")), 0644u);
    EXPECT_EQ(StatOf(Dir.File("moved.avi")).st_mtim.tv_sec, 1'000'000'000);
    // Asked by name, the services follow the link and find the victim, so comparing identities
    // reveals the swap.
    EXPECT_NE(Services.GetAttributes(path)->Identity, attributes->Identity);
}

// Every entry of the folder, read batch by batch to the end, by name.
std::map<std::string, TFolderEntry> ListAll(TPosixFileServices& services, TFolderHandle folder,
                                            const TEntryNameFilter& wanted) {
    // Keyed by name, so the order in which the system lists the entries does not matter to the
    // tests.
    std::map<std::string, TFolderEntry> entries;
    TFolderBatch batch;
    // One batch object serves every round, and ReadFolder sets End in it when the listing is over.
    // A folder may take several rounds.
    while (!batch.End) {
        EXPECT_FALSE(services.ReadFolder(folder, wanted, batch));
        for (const auto& entry : batch.Entries) {
            entries[entry.Name] = entry;
        }
    }
    return entries;
}

TEST_F(PosixFileServicesTest, AFolderListsItsEntriesWithTheirKindsAndIdentities) {
    const std::string top = Dir.File("top");
    ASSERT_EQ(::mkdir(top.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((top + "/sub").c_str(), 0755), 0);
    WriteFile(top + "/a.avi", {});
    WriteFile(top + "/notes.txt", {});
    ASSERT_EQ(::mkfifo((top + "/pipe.avi").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("a.avi", (top + "/link.avi").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (top + "/link-to-sub").c_str()), 0);
    // Device and inode number together name a file; an inode number alone is unique only within
    // one file system.
    const auto identity = [](const std::string& path) {
        return TFileIdentity{.Device = StatOf(path).st_dev, .Index = StatOf(path).st_ino};
    };

    const auto opened = Services.OpenFolder(top);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Identity, identity(top));
    // Only names that end in "i" are wanted: folders come all the same, whatever their name.
    const auto entries = ListAll(Services, opened->Handle,
                                 [](std::string_view name) { return name.ends_with("i"); });
    EXPECT_FALSE(Services.CloseFolder(opened->Handle));

    using enum TFolderEntryKind;
    // Six entries are made and four come back. "sub" does not end in "i" but is a folder, so it
    // comes. "notes.txt" is dropped by its name, and so is "link-to-sub", because a link to a
    // folder does not count as a folder.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("a.avi").Kind, fkRegularFile);
    EXPECT_EQ(entries.at("a.avi").Identity, identity(top + "/a.avi"));
    EXPECT_EQ(entries.at("sub").Kind, fkFolder);
    EXPECT_EQ(entries.at("sub").Identity, identity(top + "/sub"));
    EXPECT_EQ(entries.at("pipe.avi").Kind, fkOther);
    // The link points to a regular file but is told as a link, so the listing does not follow it.
    EXPECT_EQ(entries.at("link.avi").Kind, fkLink);
}

// A subfolder is opened relative to the folder the walk holds, never through a link: a folder
// renamed, or a name swapped for a link, cannot lead the walk elsewhere.
TEST_F(PosixFileServicesTest, ASubfolderIsOpenedInTheFolderHeldAndNeverThroughALink) {
    const std::string top = Dir.File("top");
    std::filesystem::create_directories(top + "/sub");
    std::filesystem::create_directories(Dir.File("elsewhere/sub"));
    const auto opened = Services.OpenFolder(top);
    ASSERT_TRUE(opened);

    // The folder held is renamed and another takes its name: its own subfolder is still reached.
    std::filesystem::rename(top, Dir.File("moved"));
    std::filesystem::rename(Dir.File("elsewhere"), top);
    const auto sub = Services.OpenChildFolder(opened->Handle, "sub");
    // There are two layers to check: the outer result is empty on an error, and the inner one is
    // empty when the name exists but is no folder that may be entered.
    ASSERT_TRUE(sub && *sub);
    // Had the path been looked up afresh, it would have led to the folder that came from
    // "elsewhere", which now stands at top/sub and has another inode.
    EXPECT_EQ((*sub)->Identity.Index, StatOf(Dir.File("moved/sub")).st_ino);
    EXPECT_FALSE(Services.CloseFolder((*sub)->Handle));

    // The subfolder is swapped for a link to a folder, then for a file: neither is opened, and
    // neither is an error of the open, but no folder.
    std::filesystem::rename(Dir.File("moved/sub"), Dir.File("moved/old-sub"));
    // The link leads to a folder that exists, so it is refused for being a link and not for
    // leading nowhere.
    std::filesystem::create_directory_symlink(top + "/sub", Dir.File("moved/sub"));
    const auto link = Services.OpenChildFolder(opened->Handle, "sub");
    ASSERT_TRUE(link) << link.Error().Message;
    EXPECT_FALSE(*link);
    std::filesystem::remove(Dir.File("moved/sub"));
    WriteFile(Dir.File("moved/sub"), {});
    const auto file = Services.OpenChildFolder(opened->Handle, "sub");
    ASSERT_TRUE(file) << file.Error().Message;
    EXPECT_FALSE(*file);
    // A name that is gone is an error.
    EXPECT_EQ(Services.OpenChildFolder(opened->Handle, "gone").Error().Message, "File not found");
    EXPECT_FALSE(Services.CloseFolder(opened->Handle));
}

TEST_F(PosixFileServicesTest, AFolderThatCannotBeOpenedSaysWhy) {
    EXPECT_EQ(Services.OpenFolder(Dir.File("missing")).Error().Message, "File not found");
    WriteFile(Dir.File("file"), {});
    // ENOTDIR has no entry in the table, so the code is the errno itself.
    EXPECT_EQ(Services.OpenFolder(Dir.File("file")).Error().Code, ENOTDIR);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads a folder whatever its mode; the walk's tests refuse one "
                        "through the file services instead";
    }
    const std::string closed = Dir.File("closed");
    // Mode 0 leaves even the owner without the right to read the folder.
    ASSERT_EQ(::mkdir(closed.c_str(), 0), 0);
    EXPECT_EQ(Services.OpenFolder(closed).Error().Message, "File access denied");
    ::chmod(closed.c_str(), 0700);
}

// A folder that may be read but not searched (mode 0644, as `chmod -R 644` leaves a tree) lists
// its names, but no entry's status can be asked: every entry whose kind the listing leaves in
// doubt comes as unreadable, with why, whatever its name, so that a subfolder is not lost in
// silence; a file by another name, which the listing shows to be one, is still left out.
TEST_F(PosixFileServicesTest, AnEntryWhoseKindCannotBeLearntComesWhateverItsName) {
    const std::string closed = Dir.File("closed");
    std::filesystem::create_directories(closed + "/sub");
    WriteFile(closed + "/a.avi", {});
    WriteFile(closed + "/notes.txt", {});
    // Done only after the entries are made, since creating them needs the search permission that
    // this takes away.
    ASSERT_EQ(::chmod(closed.c_str(), 0644), 0);

    // The lambda returns its findings as text, and a failure to open or read comes back the same
    // way, so that it shows up in the comparison below instead of being lost.
    const auto listed = RunBoundByPermissions([&] {
        TPosixFileServices services;
        const auto opened = services.OpenFolder(closed);
        if (!opened) {
            return "not opened: " + opened.Error().Message;
        }
        std::string lines;
        TFolderBatch batch;
        while (!batch.End) {
            // Entries that cannot be learnt do not make the read fail: each carries its own error,
            // and the loop goes on to the end of the folder.
            if (const auto error = services.ReadFolder(opened->Handle, HasAviName, batch)) {
                return "not read: " + error->Message;
            }
            for (const auto& entry : batch.Entries) {
                lines += entry.Name +
                         (entry.Kind == TFolderEntryKind::fkUnreadable ? " unreadable" : " known");
                lines += entry.Error ? ": " + entry.Error->Message + "\n" : "\n";
            }
        }
        (void)services.CloseFolder(opened->Handle);
        return lines;
    });
    ::chmod(closed.c_str(), 0755);

    // An empty result means that the lambda did not get to run under binding permissions, which
    // says nothing about the listing.
    ASSERT_TRUE(listed) << "the folder permissions could not be made to bind";
    std::vector<std::string> lines;
    std::istringstream in(*listed);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The system lists a folder in no particular order, so the lines are sorted before they are
    // compared.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"a.avi unreadable: File access denied",
                                               "sub unreadable: File access denied"}));
}

// A file deep in a tree, whose path is longer than the system looks up at once, as a folder
// walk meets it: every call on a name reaches it, and what is not there is still not found.
TEST_F(PosixFileServicesTest, ANameLongerThanPathMaxIsReached) {
    // Thirty names of 200 bytes, each with its slash, add 30 * 201 = 6030 bytes to the path.
    // PATH_MAX is 4096 on Linux, so the check below asks for more than 5096.
    const std::string deep = MakeDeepFolders(Dir.Path(), std::string(200, 'd'), 30);
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX} + 1000);
    struct stat expected {};
    struct stat folderStatus {};
    // A plain system call would refuse the full path as too long, so the file is made and examined
    // from inside its folder, by its short name.
    InFolder(deep, [&] {
        WriteFile("a.avi", AviBytes("div3"));
        SetModificationTime("a.avi", 1'000'000'000);
        expected = StatOf("a.avi");
        folderStatus = StatOf(".");
    });
    // Counted before the first call on the long path and compared at the end, so that a descriptor
    // left open on the way down, by a call that works or by one that fails, is noticed.
    const int descriptors = OpenDescriptorCount();
    const std::string path = deep + "/a.avi";
    const TFileIdentity identity{.Device = expected.st_dev, .Index = expected.st_ino};

    const auto attributes = Services.GetAttributes(path);
    ASSERT_TRUE(attributes) << attributes.Error().Message;
    EXPECT_EQ(attributes->Identity, identity);
    const auto date = Services.GetLastWriteTime(path);
    ASSERT_TRUE(date) << date.Error().Message;
    EXPECT_EQ(date->Identity, identity);
    EXPECT_EQ(date->LastWrite.Seconds, 1'000'000'000);
    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle) << handle.Error().Message;
    EXPECT_EQ(Services.GetInfo(*handle)->Attributes.Identity, identity);
    const std::array<std::uint8_t, 4> code = {'D', 'I', 'V', '3'};
    EXPECT_FALSE(Services.WriteAt(*handle, 112, code));
    EXPECT_FALSE(Services.Close(*handle));
    // One or more slashes at the end must not change which folder is reached.
    for (const std::string& folder : {deep, deep + "/", deep + "//"}) {
        const auto opened = Services.OpenFolder(folder);
        ASSERT_TRUE(opened) << opened.Error().Message;
        EXPECT_EQ(opened->Identity.Index, folderStatus.st_ino);
        EXPECT_FALSE(Services.CloseFolder(opened->Handle));
    }
    EXPECT_EQ(Services.Open(deep + "/missing.avi", TOpenAccess::oaRead).Error().Message,
              "File not found");
    // Here a folder in the middle of the path is missing, not the last name.
    EXPECT_EQ(Services.GetAttributes(deep + "/missing/a.avi").Error().Message, "File not found");
    // The slash at the end asks for a folder, but a.avi is a file, so the answer is ENOTDIR and
    // not "File not found".
    EXPECT_EQ(Services.OpenFolder(path + "/").Error().Code, ENOTDIR);

    EXPECT_EQ(OpenDescriptorCount(), descriptors);

    std::string written;
    // Read back by the short name, to show that the write through the long path landed in this
    // very file.
    InFolder(deep, [&] { written = CodeAt("a.avi"); });
    EXPECT_EQ(written, "DIV3");
}

TEST(PosixFileServices, NamesSortInByteOrder) {
    const TPosixFileServices services;
    // Only the sign of the result counts. "B" is 66 and "a" is 97, so capitals come first, unlike
    // in a dictionary. In the next line the shorter name is the start of the longer one and comes
    // before it.
    EXPECT_LT(services.CompareNames("B.avi", "a.avi"), 0);
    EXPECT_LT(services.CompareNames("a.avi", "a.avi2"), 0);
    // The bytes must be compared as unsigned: 0xC3 is 195, above "z" at 122, but as a signed char
    // it would be negative and sort first.
    EXPECT_GT(services.CompareNames("\xC3\xA9.avi", "z.avi"), 0); // bytes above 127 sort last
    EXPECT_EQ(services.CompareNames("a", "a"), 0);
}

} // namespace
} // namespace fourmend
