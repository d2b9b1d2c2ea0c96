// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowCommands.h"

#include "AviBytes.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using enum TFileOutcomeKind;

TFileOutcome Rewritten(std::string_view path) {
    return {.Path = path,
            .Kind = foRewritten,
            .CodeFound = NewCompressedCode,
            .CodeWritten = CapturedCode};
}

TFileOutcome Skipped(std::string_view path) {
    return {.Path = path, .Kind = foReadOnlySkipped};
}

TFileOutcome Repeat(std::string_view path, std::string_view first) {
    return {.Path = path, .Kind = foDuplicate, .SameFileAs = first};
}

struct TDetailsCase {
    const char* What;
    std::vector<TFileOutcome> Outcomes;
    std::string Details;
};

TEST(DetailsText, NamesEachFileSoThatItCanBeFound) {
    const std::vector<TDetailsCase> cases = {
        {"one folder: names alone, in the order dealt with",
         {Rewritten("/rec/b.avi"), Skipped("/rec/a.avi")},
         "b.avi: div3 -> DIV3\r\na.avi: read-only, skipped"},
        {"a repeated name refers to the earlier one as it is shown",
         {Rewritten("/rec/b.avi"), Repeat("/rec/link.avi", "/rec/b.avi")},
         "b.avi: div3 -> DIV3\r\nlink.avi: same file as b.avi, skipped"},
        {"two folders: full paths, as two files may share a name",
         {Rewritten("/rec/sunday/part 1.avi"), Rewritten("/rec/monday/part 1.avi")},
         "/rec/sunday/part 1.avi: div3 -> DIV3\r\n/rec/monday/part 1.avi: div3 -> DIV3"},
        {"a folder inside the other's is another folder",
         {Rewritten("/rec/a.avi"), Skipped("/rec/old/a.avi")},
         "/rec/a.avi: div3 -> DIV3\r\n/rec/old/a.avi: read-only, skipped"},
#ifdef _WIN32
        {"a backslash separates folders on Windows",
         {Rewritten("C:\\rec\\b.avi"), Skipped("C:\\rec\\c.avi")},
         "b.avi: div3 -> DIV3\r\nc.avi: read-only, skipped"},
#else
        {"a backslash is part of a POSIX name, escaped as the command line prints it",
         {Rewritten("/rec/a\\b.avi"), Skipped("/rec/c.avi")},
         "a\\\\b.avi: div3 -> DIV3\r\nc.avi: read-only, skipped"},
#endif
        {"a line break in a name cannot start a line of its own",
         {Rewritten("/rec/x\ny.avi")},
         "x\\x0Ay.avi: div3 -> DIV3"},
        {"no file dealt with", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DetailsText(TRunResult{.Outcomes = c.Outcomes}), c.Details);
    }
}

// The details read as fourmend-cli -v does: a bare error number with the system's own words.
TEST(WindowCommands, DetailsGiveTheSystemsWordsForABareErrorNumber) {
    using namespace fourmend::testing;
    TMemoryFileServices files;
    files.AddFile("/rec/a.avi", AviBytes("div3"));
    files.AddFile("/rec/b.avi", AviBytes("div3"));
    TFaultyFileServices faulty(files, TCall::Open, 2, TFileError::Unlisted(5));
    TWindowCommands commands(faulty);
    commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi", "/rec/gone.avi"});
    const TRunResult result = commands.Run({});
    EXPECT_EQ(result.Details, "a.avi: div3 -> DIV3\r\nb.avi: cannot open: I/O error 5 (" +
                                  SystemErrorWords(5) +
                                  ")\r\ngone.avi: cannot open: File not found");
}

} // namespace
} // namespace fourmend
