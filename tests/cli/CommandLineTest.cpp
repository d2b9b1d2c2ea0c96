#include "CommandLine.h"
#include "FaultyFileServices.h"
#include "OutcomeText.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace fourmend {
namespace {

using namespace fourmend::testing;

struct TCommandResult {
    int ExitCode;
    std::string Out;
    std::string Err;
};

TCommandResult Command(std::vector<std::string> arguments, TFileServices& services) {
    arguments.insert(arguments.begin(), "fourmend-cli");
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, services);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, UsageErrorsExitWithTwoAndPrintOnlyToStandardError) {
    TPosixFileServices services;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-v"},
        {"--mode", "bogus", "a.avi"},
        {"--mode"},
        {"--frobnicate", "a.avi"},
        {"--list", "-k", "a.avi"},
        {"--list", "-m", "captured", "a.avi"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto result = Command(arguments, services);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err, "");
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    TPosixFileServices services;
    const auto help = Command({"--help"}, services);
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* part : {"--mode", "--keep-date", "--read-only", "--verbose", "--list",
                             "Exit codes", "3  the run ended normally"}) {
        EXPECT_NE(help.Out.find(part), std::string::npos) << part;
    }
    const auto version = Command({"--version"}, services);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out,
              "fourmend-cli 1.0.0.0\nMakes video format of DivXMPG4 (DivX-Low/DIV3) files "
              "('directly captured' and 'new compressed') compatible so that they can be joined "
              "('appended') by VirtualDub.\n");
}

TEST(CommandLine, ARunStoppedByAnErrorPrintsTheReportThenTheMessage) {
    TTempDir dir;
    WriteFile(dir.File("a.avi"), AviBytes("div3"));
    WriteFile(dir.File("b.avi"), AviBytes("div3"));
    TPosixFileServices real;
    TFaultyFileServices faulty(real, TCall::WriteAt, 2, TFileError::FromTable(ecDiskFull));

    const auto result = Command({"-v", dir.File("a.avi"), dir.File("b.avi")}, faulty);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, dir.File("a.avi") + ": div3 -> DIV3\n" + dir.File("b.avi") +
                              ": stopped: Disk full\n"
                              "An unexpected error occurred while processing.Till this error "
                              "there was the following progress:\n"
                              "1 files were processed correctly.\n");
    EXPECT_EQ(result.Err, "fourmend-cli: Disk full.\n");
}

TEST(OutcomeText, DescribesEveryOutcome) {
    using enum TFileOutcomeKind;
    const std::vector<std::pair<TFileOutcome, std::string>> cases = {
        {{.Path = "a.avi", .Kind = foAlreadyRight, .CodeFound = CapturedCode},
         "a.avi: DIV3, already right"},
        {{.Path = "c.avi", .Kind = foNotValid, .CodeFound = THandlerCode{0, 0, 1, 0xff}},
         "c.avi: 0x000001FF, not a DIV3/div3 file"},
        {{.Path = "s.avi", .Kind = foTooShort, .Size = 40},
         "s.avi: too short to hold a code (40 bytes), not a DIV3/div3 file"},
        {{.Path = "e.avi", .Kind = foNotOpened, .Error = TFileError::FromTable(5)},
         "e.avi: cannot open: File access denied"},
        {{.Path = "pipe", .Kind = foNotRegularFile}, "pipe: not a regular file, skipped"},
        {{.Path = "d.avi", .Kind = foReadOnlySkipped}, "d.avi: read-only, skipped"},
        {{.Path = "f.avi", .Kind = foReadOnlySkipped, .Error = TFileError::FromTable(5)},
         "f.avi: read-only, skipped (cannot clear read-only: File access denied)"},
        {{.Path = "bad\x1b[2Jname\n.avi", .Kind = foNotRegularFile},
         "bad\\x1B[2Jname\\x0A.avi: not a regular file, skipped"},
        {{.Path = "caf\xe9.avi", .Kind = foNotRegularFile},
         "caf\xe9.avi: not a regular file, skipped"},
    };
    for (const auto& [outcome, text] : cases) {
        EXPECT_EQ(DescribeOutcome(outcome), text);
    }
}

} // namespace
} // namespace fourmend
