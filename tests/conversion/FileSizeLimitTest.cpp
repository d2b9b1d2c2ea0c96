// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BatchRun.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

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

} // namespace
} // namespace fourmend
