// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundRun.h"

#include "AviBytes.h"
#include "MemoryFileServices.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;

// A run over one small file ends within microseconds, while its ticker has barely begun to wait:
// the moment where stopping the ticker once hung for ever on Windows. Many runs in a row make
// that moment come; each must end, with its file rewritten, and announce its end once.
TEST(BackgroundRun, EveryRunEndsHoweverQuicklyItWorks) {
    TMemoryFileServices files;
    files.AddFile("part 1.avi", AviBytes("div3"));
    TWindowCommands commands(files, English);
    commands.ConfirmSelection({"part 1.avi"});

    for (int i = 0; i < 2000; ++i) {
        const bool toCaptured = i % 2 == 0;
        int finished = 0;
        TRunResult result;
        {
            TBackgroundRun run(commands,
                               {.Mode = toCaptured ? TConversionMode::cmCaptured
                                                   : TConversionMode::cmNewCompressed},
                               nullptr,
                               {.ProgressChanged = [] {}, .Finished = [&] { ++finished; }});
            result = run.TakeResult();
        }
        ASSERT_EQ(finished, 1) << "run " << i;
        ASSERT_EQ(CodeIn(files.BytesOf("part 1.avi")), toCaptured ? "DIV3" : "div3") << "run " << i;
    }
}

// The progress box shows where a file is from the folder the whole selection is in, so that
// two files of one name in different folders read apart.
TEST(BackgroundRun, ProgressShowsTheFileFromTheFolderTheSelectionShares) {
    struct TCase {
        std::vector<std::string> Selection;
        std::string LastShown;
    };
    const std::vector<TCase> cases = {
        {{"/rec/r001.avi", "/rec/r002.avi"}, "r002.avi"},
        {{"/rec/s1/r001.avi", "/rec/s2/w1/r001.avi"}, "s2/w1/r001.avi"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.LastShown);
        TMemoryFileServices files;
        for (const auto& path : c.Selection) {
            files.AddFile(path, AviBytes("div3"));
        }
        TWindowCommands commands(files, English);
        commands.ConfirmSelection(c.Selection);
        TBackgroundRun run(commands, {}, nullptr, {.ProgressChanged = [] {}, .Finished = [] {}});
        run.TakeResult();
        const TRunProgress last = run.Progress();
        EXPECT_EQ(last.Number, 2u);
        EXPECT_EQ(last.Path, c.Selection.back());
        EXPECT_EQ(last.ShownPath, c.LastShown);
    }
}

} // namespace
} // namespace fourmend
