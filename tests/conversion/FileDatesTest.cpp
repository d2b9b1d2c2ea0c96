#include "FileDates.h"
#include "FaultyFileServices.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

TEST(DosDateTime, PacksLocalTimeInTwoSecondSteps) {
    const auto packed = PackDosDateTime({2019, 6, 3, 10, 15, 37});
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, static_cast<TDosDateTime>((39u << 25 | 6u << 21 | 3u << 16) |
                                                 (10u << 11 | 15u << 5 | 18u)));
    EXPECT_EQ(UnpackDosDateTime(*packed), (TLocalDateTime{2019, 6, 3, 10, 15, 36}));

    // The last moment the packing holds is a negative 32-bit value, and still a date.
    const auto last = PackDosDateTime({2107, 12, 31, 23, 59, 59});
    ASSERT_TRUE(last);
    EXPECT_LT(*last, 0);
    EXPECT_EQ(UnpackDosDateTime(*last), (TLocalDateTime{2107, 12, 31, 23, 59, 58}));
}

TEST(DosDateTime, RefusesWhatItCannotHold) {
    EXPECT_FALSE(PackDosDateTime({1979, 12, 31, 23, 59, 59}));
    EXPECT_FALSE(PackDosDateTime({2108, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(PackDosDateTime({1980, 1, 1, 0, 0, 0}));

    EXPECT_FALSE(UnpackDosDateTime(NoDate));
    EXPECT_FALSE(UnpackDosDateTime(0)); // month 0, day 0
    const auto packedDate = [](unsigned year, unsigned month, unsigned day) {
        return static_cast<TDosDateTime>(((year - 1980) << 9 | month << 5 | day) << 16);
    };
    EXPECT_FALSE(UnpackDosDateTime(packedDate(2021, 2, 29)));
    EXPECT_TRUE(UnpackDosDateTime(packedDate(2020, 2, 29)));
    EXPECT_FALSE(UnpackDosDateTime(packedDate(2020, 13, 1)));
    EXPECT_FALSE(UnpackDosDateTime(packedDate(2020, 1, 1) | (24 << 11)));
}

class FileDatesTest : public ::testing::Test {
protected:
    TTempDir Dir;
    TPosixFileServices Services;
    TFileDates Dates;
};

TEST_F(FileDatesTest, StartsWithTwoEmptyEntriesAndTakesTheSelectionsLength) {
    EXPECT_EQ(Dates.Entries(), (std::vector<TDosDateTime>{0, 0}));

    std::vector<std::string> five;
    for (int i = 0; i < 5; ++i) {
        five.push_back(Dir.File(std::to_string(i) + ".avi"));
        WriteFile(five.back(), AviBytes("div3"));
    }
    Dates.CaptureDates(Services, {five[0]});
    EXPECT_EQ(Dates.Entries().size(), 1u);
    Dates.CaptureDates(Services, five);
    EXPECT_EQ(Dates.Entries().size(), 5u);
}

TEST_F(FileDatesTest, CapturesEachDateOrNoDate) {
    const std::string recent = Dir.File("recent.avi");
    const std::string old = Dir.File("old.avi");
    WriteFile(recent, AviBytes("div3"));
    WriteFile(old, AviBytes("div3"));
    SetModificationTime(recent, LocalTime(2019, 6, 3, 10, 15, 37));
    SetModificationTime(old, LocalTime(1979, 6, 3, 10, 15, 37));

    Dates.CaptureDates(Services, {recent, Dir.File("missing.avi"), old});
    EXPECT_EQ(Dates.Entries(), (std::vector<TDosDateTime>{
                                   *PackDosDateTime({2019, 6, 3, 10, 15, 37}), NoDate, NoDate}));
}

TEST_F(FileDatesTest, RestoresTheCapturedDateAndNothingElse) {
    const std::string path = Dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    SetModificationTime(path, LocalTime(2019, 6, 3, 10, 15, 37));
    Dates.CaptureDates(Services, {path});
    SetModificationTime(path, LocalTime(2024, 1, 1, 0, 0, 0));

    Dates.RestoreDate(Services, path, 0);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, LocalTime(2019, 6, 3, 10, 15, 36));

    // An index the store does not hold changes nothing.
    SetModificationTime(path, LocalTime(2024, 1, 1, 0, 0, 0));
    Dates.RestoreDate(Services, path, 7);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec, LocalTime(2024, 1, 1, 0, 0, 0));
}

TEST_F(FileDatesTest, FailuresAreSwallowedAndLeaveNoHandleOpen) {
    const std::string path = Dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    SetModificationTime(path, LocalTime(2019, 6, 3, 10, 15, 37));

    for (const TCall call : {TCall::Open, TCall::GetLastWriteTime, TCall::Close}) {
        SCOPED_TRACE(CallName(call));
        TFaultyFileServices faulty(Services, call, 1);
        Dates.CaptureDates(faulty, {path});
        EXPECT_EQ(Dates.Entries()[0],
                  call == TCall::Close ? *PackDosDateTime({2019, 6, 3, 10, 15, 37}) : NoDate);
        EXPECT_TRUE(faulty.OpenHandles.empty());
    }
    for (const TCall call : {TCall::Open, TCall::SetLastWriteTime}) {
        SCOPED_TRACE(CallName(call));
        SetModificationTime(path, LocalTime(2019, 6, 3, 10, 15, 37));
        Dates.CaptureDates(Services, {path});
        SetModificationTime(path, LocalTime(2024, 1, 1, 0, 0, 0));
        TFaultyFileServices faulty(Services, call, 1);
        Dates.RestoreDate(faulty, path, 0);
        EXPECT_EQ(StatOf(path).st_mtim.tv_sec, LocalTime(2024, 1, 1, 0, 0, 0));
        EXPECT_TRUE(faulty.OpenHandles.empty());
    }
}

} // namespace
} // namespace fourmend
