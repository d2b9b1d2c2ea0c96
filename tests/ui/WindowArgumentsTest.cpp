// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowArguments.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

TEST(WindowArguments, TellFilesFromOptions) {
    using enum TWindowArguments::TRequest;
    struct TCase {
        std::vector<const char*> Arguments;
        TWindowArguments::TRequest Request;
        std::vector<std::string> FilesOrWrong;
    };
    const std::vector<TCase> cases = {
        {{}, wrOpen, {}},
        {{"a.avi", "/b c.avi", "-"}, wrOpen, {"a.avi", "/b c.avi", "-"}},
        {{"--", "--help", "-k"}, wrOpen, {"--help", "-k"}},
        {{"a.avi", "--help"}, wrHelp, {}},
        {{"-style", "fusion", "-h"}, wrHelp, {}},
        {{"--version", "--help"}, wrVersion, {}},
        {{"-k", "a.avi", "--bogus"}, wrWrong, {"-k"}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"fourmend"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const TWindowArguments read =
            ReadWindowArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(read.Request, c.Request);
        if (c.Request == wrOpen) {
            EXPECT_EQ(read.Files, c.FilesOrWrong);
        } else if (c.Request == wrWrong) {
            EXPECT_EQ(std::vector<std::string>{read.Wrong}, c.FilesOrWrong);
        }
    }
}

} // namespace
} // namespace fourmend
