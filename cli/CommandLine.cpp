#include "CommandLine.h"

#include "BatchRun.h"
#include "CodeReading.h"
#include "OutcomeText.h"
#include "ProgramInfo.h"
#include "Report.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace fourmend {

namespace {

constexpr const char* CommandName = "fourmend-cli";

struct TRequest {
    TRunOptions Options;
    bool Verbose = false;
    bool List = false;
    std::vector<std::string> Files;
};

// The report with plain line ends, ending in one.
std::string ReportForTerminal(const TBatchTally& tally, bool stopped) {
    std::string text;
    for (const char c : BuildReport(tally, stopped)) {
        if (c != '\r') {
            text += c;
        }
    }
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

int List(const TRequest& request, std::ostream& out, TFileServices& services) {
    bool allRead = true;
    for (const auto& path : request.Files) {
        const TCodeReading reading = ReadHandlerCode(services, path);
        allRead = allRead && reading.Kind == TCodeReadingKind::crCode;
        out << DescribeReading(path, reading) << '\n';
    }
    return allRead ? xcAllRight : xcNotAllDone;
}

int Convert(const TRequest& request, std::ostream& out, std::ostream& err,
            TFileServices& services) {
    TFileDates dates;
    if (request.Options.KeepFileDate) {
        dates.CaptureDates(services, request.Files);
    }
    TBatchTally tally;
    TBatchContext context{services, request.Options, dates, tally};
    if (request.Verbose) {
        context.OnOutcome = [&out](const TFileOutcome& outcome) {
            out << DescribeOutcome(outcome) << '\n';
        };
    }
    try {
        RunBatch(request.Files, context);
    } catch (const EInOutError& error) {
        out << ReportForTerminal(tally, true) << std::flush;
        err << CommandName << ": " << WithFullStop(error.what()) << '\n';
        return xcStopped;
    }
    out << ReportForTerminal(tally, false);
    const bool allDone = tally.NotOpened + tally.NotValid + tally.ReadOnlySkipped == 0;
    return allDone ? xcAllRight : xcNotAllDone;
}

} // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   TFileServices& services) {
    TRequest request;
    CLI::App app(
        "Rewrites the video handler code at byte offset 112 of DivX-Low AVI files in place, so "
        "that every file carries the same code: DIV3 (captured) or div3 (new compressed). No "
        "other byte is read or written.",
        CommandName);
    // Options begin with "-" on every system, so that a Windows path may begin with "/".
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string(CommandName) + " " + ProgramVersion + "\n" +
                                          ProgramDescription);
    std::string modeName = "captured";
    auto* mode = app.add_option("-m,--mode", modeName,
                                "The code to write: captured writes DIV3, new-compressed "
                                "writes div3 (default: captured)")
                     ->check(CLI::IsMember({"captured", "new-compressed"}))
                     ->option_text("captured|new-compressed");
    auto* keepDate = app.add_flag("-k,--keep-date", request.Options.KeepFileDate,
                                  "Give each rewritten file back the date it had before the run");
    auto* readOnly = app.add_flag("-r,--read-only", request.Options.ProcessReadOnly,
                                  "Process read-only files too; they are read-only again after");
    app.add_flag("-v,--verbose", request.Verbose, "Print one line per file saying what was done");
    app.add_flag("--list", request.List,
                 "Write nothing; print the code each file carries at offset 112")
        ->excludes(mode)
        ->excludes(keepDate)
        ->excludes(readOnly);
    app.add_option("FILE", request.Files, "The AVI files; after -- every argument is a file")
        ->required();
    app.footer("Exit codes:\n"
               "  0  the run ended normally and every file carries the target code\n"
               "     (with --list: every file's code was read)\n"
               "  1  the run was stopped by an error\n"
               "  2  the command line was wrong\n"
               "  3  the run ended normally, but some files were not processed (could not be\n"
               "     opened, carried neither code, or were read-only and skipped)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error, out, err);
        return code == static_cast<int>(CLI::ExitCodes::Success) ? xcAllRight : xcUsage;
    }
    request.Options.Mode =
        modeName == "captured" ? TConversionMode::cmCaptured : TConversionMode::cmNewCompressed;
    return request.List ? List(request, out, services) : Convert(request, out, err, services);
}

} // namespace fourmend
