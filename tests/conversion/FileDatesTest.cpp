// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileDates.h"
#include "FaultyFileServices.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Sets the process's time zone for as long as it lives.
class TTimeZone {
public:
    explicit TTimeZone(const char* zone) {
        const char* saved = std::getenv("TZ");
        Saved = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    TTimeZone(const TTimeZone&) = delete;
    TTimeZone& operator=(const TTimeZone&) = delete;
    ~TTimeZone() {
        if (Saved) {
            ::setenv("TZ", Saved->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> Saved;
};

class FileDatesTest : public ::testing::Test {
protected:
    std::string MakeFile(const std::string& name) {
        const std::string path = Dir.File(name);
        WriteFile(path, AviBytes("div3"));
        return path;
    }

    // Gives the entry at `index` back to the file `path` names now, through a handle of its own.
    TDateRestore RestoreDateOf(const std::string& path, std::size_t index) {
        const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
        EXPECT_TRUE(handle);
        auto status = Dates.RestoreDate(Services, *handle, *Services.GetInfo(*handle), index);
        EXPECT_FALSE(Services.Close(*handle));
        return status;
    }

    TTempDir Dir;
    TPosixFileServices Services;
    TFileDates Dates;
};

TEST_F(FileDatesTest, StartsWithTwoEmptyEntriesAndTakesTheSelectionsLength) {
    EXPECT_EQ(Dates.Entries(), (std::vector<TStoredDate>{NoDate, NoDate}));

    std::vector<std::string> five;
    for (int i = 0; i < 5; ++i) {
        five.push_back(MakeFile(std::to_string(i) + ".avi"));
    }
    Dates.CaptureDates(Services, {five[0]});
    EXPECT_EQ(Dates.Entries().size(), 1u);
    Dates.CaptureDates(Services, five);
    EXPECT_EQ(Dates.Entries().size(), 5u);
}

struct TMomentCase {
    const char* What;
    const char* Zone;
    time_t Seconds;
    long Nanoseconds;
};

TEST_F(FileDatesTest, GivesBackExactlyTheMomentTheFileHad) {
    const std::vector<TMomentCase> cases = {
        // 2023-10-29 02:30 in Berlin happens twice; this is the first pass, in summer time.
        {"first pass of a repeated hour", "Europe/Berlin", 1698539400, 0},
        // 2018-02-17 23:30 in Sao Paulo happens twice; this is the second pass, in winter time.
        {"second pass of a repeated hour", "America/Sao_Paulo", 1518921000, 0},
        {"an odd second with nanoseconds", "Europe/Berlin", 1600000001, 123'456'789},
        {"the first moment of 1970, as devices without a clock write it", "UTC", 0, 0},
        {"before 1970", "Europe/Berlin", -86400L * 365 * 10, 500},
        {"after 2107", "Europe/Berlin", 4'500'000'001, 999'999'999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TTimeZone zone(c.Zone);
        const std::string path = MakeFile("a.avi");
        SetModificationTime(path, c.Seconds, c.Nanoseconds);
        Dates.CaptureDates(Services, {path});
        SetModificationTime(path, 1'700'000'000);

        EXPECT_EQ(RestoreDateOf(path, 0), TDateRestore{});
        EXPECT_EQ(StatOf(path).st_mtim.tv_sec, c.Seconds);
        EXPECT_EQ(StatOf(path).st_mtim.tv_nsec, c.Nanoseconds);
    }
}

TEST_F(FileDatesTest, ADateThatCannotBeReadIsNoDateAndSaysWhy) {
    const std::string dated = MakeFile("dated.avi");
    SetModificationTime(dated, 1'600'000'000);
    const std::string missing = Dir.File("missing.avi");

    Dates.CaptureDates(Services, {dated, missing});
    const TFileIdentity identity{.Device = StatOf(dated).st_dev, .Index = StatOf(dated).st_ino};
    const std::vector<TStoredDate> expected = {
        {.Noted = TFileDate{.LastWrite = {1'600'000'000, 0}, .Identity = identity}},
        {.ReadError = TFileError::FromTable(ecFileNotFound)},
    };
    EXPECT_EQ(Dates.Entries(), expected);

    // An index the store does not hold changes nothing.
    WriteFile(missing, AviBytes("div3"));
    SetModificationTime(missing, 1'700'000'000);
    EXPECT_EQ(RestoreDateOf(missing, 7), TDateRestore{});
    EXPECT_EQ(StatOf(missing).st_mtim.tv_sec, 1'700'000'000);
}

// A file whose date was never noted, as one moved into place under a name after the dates were
// noted, is given back the date it had when the run opened it, and nothing is reported.
TEST_F(FileDatesTest, AFileWithoutANotedDateGetsTheDateItWasOpenedWith) {
    const std::string missing = Dir.File("missing.avi");
    Dates.CaptureDates(Services, {missing});
    ASSERT_FALSE(Dates.Entries()[0].Noted);

    WriteFile(missing, AviBytes("div3"));
    SetModificationTime(missing, 1'600'000'000, 123'456'789);
    const auto handle = Services.Open(missing, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    const TFileInfo opened = *Services.GetInfo(*handle);
    const std::string code = "DIV3";
    ASSERT_FALSE(Services.WriteAt(
        *handle, 112, std::span(reinterpret_cast<const std::uint8_t*>(code.data()), 4)));
    EXPECT_EQ(Dates.RestoreDate(Services, *handle, opened, 0), TDateRestore{});
    EXPECT_FALSE(Services.Close(*handle));

    EXPECT_EQ(StatOf(missing).st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(StatOf(missing).st_mtim.tv_nsec, 123'456'789);
}

TEST_F(FileDatesTest, NotingDatesOpensNothingAndGivingOneBackSetsItThenReadsItBack) {
    const std::string path = MakeFile("a.avi");
    const std::string fifo = Dir.File("pipe.avi");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    // Opening a pipe to read its date would release a writer waiting on it, and lose its data.
    TFaultyFileServices counting(Services);
    Dates.CaptureDates(counting, {path, fifo});
    EXPECT_EQ(counting.CallsSeen, 2);
    EXPECT_TRUE(counting.FailedCalls.empty());
    EXPECT_TRUE(Dates.Entries()[1].Noted);

    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    const TFileInfo opened = *Services.GetInfo(*handle);
    std::vector<TCall> calls;
    TFaultyFileServices watching(Services);
    watching.OnCall = [&calls](TCall call) { calls.push_back(call); };
    EXPECT_EQ(Dates.RestoreDate(watching, *handle, opened, 0), TDateRestore{});
    EXPECT_EQ(calls, (std::vector<TCall>{TCall::SetFileTimes, TCall::GetInfo}));

    // A date that could not be set is not read back.
    TFaultyFileServices failing(Services, TCall::SetFileTimes, 1);
    const TFileError fault = failing.Fault;
    EXPECT_EQ(Dates.RestoreDate(failing, *handle, opened, 0), TDateRestore{.Error = fault});
    EXPECT_EQ(failing.CallsSeen, 1);
    EXPECT_FALSE(Services.Close(*handle));
}

// Reading the header may move the file's last-access time on; with its date kept, the file gets
// back the last-access time it had when the run opened it, as futimens sets both together.
TEST_F(FileDatesTest, TheLastAccessTimeGoesBackAsTheRunFoundIt) {
    const std::string path = MakeFile("a.avi");
    const struct timespec times[2] = {{.tv_sec = 1'000'000'000, .tv_nsec = 42},
                                      {.tv_sec = 1'100'000'000, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    Dates.CaptureDates(Services, {path});

    const auto handle = Services.Open(path, TOpenAccess::oaReadWrite);
    ASSERT_TRUE(handle);
    const TFileInfo opened = *Services.GetInfo(*handle);
    std::vector<std::uint8_t> header(512);
    ASSERT_FALSE(Services.ReadAt(*handle, 0, header));
    ASSERT_FALSE(Services.WriteAt(*handle, 112, std::span(header).first(4)));
    EXPECT_EQ(Dates.RestoreDate(Services, *handle, opened, 0), TDateRestore{});
    EXPECT_FALSE(Services.Close(*handle));

    EXPECT_EQ(StatOf(path).st_atim.tv_sec, 1'000'000'000);
    EXPECT_EQ(StatOf(path).st_atim.tv_nsec, 42);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, 1'100'000'000);
}

} // namespace
} // namespace fourmend
