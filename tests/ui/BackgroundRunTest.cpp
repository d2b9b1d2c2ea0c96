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

} // namespace
} // namespace fourmend
