// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "BatchRun.h"
#include "CodeReading.h"
#include "FileList.h"
#include "OutcomeText.h"
#include "ProgramInfo.h"
#include "ProgressLine.h"
#include "Report.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace fourmend {

namespace {

constexpr const char* CommandName = "fourmend-cli";

// Where the help's words differ between the systems: what `-0` lists come from, and the help's
// end: how a run is stopped and, on Windows, how a list of files is made and what "/?" and
// wildcards do.
#ifdef _WIN32
constexpr const char* NullHelp = "The names in the list end with NUL";
constexpr const char* SystemFooter =
    "  130, 149, 143  the run was interrupted by Ctrl+C (130), Ctrl+Break (149) or\n"
    "     closing the console (143) and stopped after finishing the file at hand\n"
    "\n"
    "A list of all AVI files below the current folder, from PowerShell:\n"
    "  Get-ChildItem -Recurse -Filter *.avi | ForEach-Object FullName |\n"
    "    fourmend-cli --files-from -\n"
    "/? shows this help too; * and ? in a file name stand for the names they match.";
#else
constexpr const char* NullHelp = "The names in the list end with NUL, as find -print0 writes them";
constexpr const char* SystemFooter =
    "  128+N  the run was interrupted by signal N (130: SIGINT, 143: SIGTERM,\n"
    "     129: SIGHUP) and stopped after finishing the file at hand";
#endif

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

int List(const TRequest& request, std::ostream& out, TFileServices& services,
         TProgressLine& progress, const TErrorWording& wording) {
    bool allRead = true;
    for (std::size_t i = 0; i < request.Files.size(); ++i) {
        const std::string& path = request.Files[i];
        progress.Show(i, request.Files.size(), path);
        const TCodeReading reading = ReadHandlerCode(services, path);
        allRead = allRead && reading.Kind == TCodeReadingKind::crCode;
        progress.Wipe();
        out << DescribeReading(path, reading, wording) << '\n';
    }
    return allRead ? xcAllRight : xcNotAllDone;
}

int Convert(const TRequest& request, std::ostream& out, std::ostream& err, TFileServices& services,
            TProgressLine& progress, const TConsole& console) {
    TFileDates dates;
    if (request.Options.KeepFileDate) {
        dates.CaptureDates(services, request.Files);
    }
    TBatchTally tally;
    TBatchContext context{services, request.Options, dates, tally};
    const std::size_t total = request.Files.size();
    context.Interruption = console.Interruption;
    bool allRestored = true;
    context.OnOutcome = [&](const TFileOutcome& outcome) {
        if (request.Verbose) {
            progress.Wipe();
            out << DescribeOutcome(outcome, console.ErrorWording) << '\n';
        }
        for (const auto& line : DescribeRestoreFailures(outcome, console.ErrorWording)) {
            allRestored = false;
            progress.Wipe();
            err << CommandName << ": " << line << '\n';
        }
        if (outcome.Index + 1 < total) {
            progress.Show(outcome.Index + 1, total, request.Files[outcome.Index + 1]);
        }
    };
    if (total > 0) {
        progress.Show(0, total, request.Files.front());
    }
    try {
        RunBatch(request.Files, context);
    } catch (const EInOutError& error) {
        progress.Wipe();
        out << ReportForTerminal(tally, true) << std::flush;
        const TFileError stop{error.ErrorCode, error.what()};
        err << CommandName << ": "
            << WithFullStop(console.ErrorWording ? console.ErrorWording(stop) : stop.Message)
            << '\n';
        return xcStopped;
    } catch (const EInterrupted& interrupted) {
        progress.Wipe();
        out << ReportForTerminal(tally, true) << std::flush;
        err << CommandName << ": " << WithFullStop(interrupted.what()) << '\n';
        return xcInterrupted + interrupted.Signal;
    }
    progress.Wipe();
    out << ReportForTerminal(tally, false);
    const bool allDone = tally.NotOpened + tally.NotValid + tally.ReadOnlySkipped == 0;
    return allDone && allRestored ? xcAllRight : xcNotAllDone;
}

// A command whose output could not be written has failed, whatever it did besides.
int CheckedOutput(int exitCode, std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << CommandName << ": could not write to standard output\n";
        return xcStopped;
    }
    return exitCode;
}

} // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   TFileServices& services, const TConsole& console) {
    TProgressLine progress(err, console.ErrTerminalColumns, out);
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
    app.add_option("FILE", request.Files, "The AVI files; after -- every argument is a file");
    std::string listPath;
    auto* filesFrom = app.add_option("--files-from", listPath,
                                     "Read more files from this list, one name a line; - reads "
                                     "standard input")
                          ->option_text("LIST");
    bool nulSeparated = false;
    app.add_flag("-0,--null", nulSeparated, NullHelp)->needs(filesFrom);
    app.footer("Exit codes:\n"
               "  0  the run ended normally and every file carries the target code\n"
               "     (with --list: every file's code was read)\n"
               "  1  the run was stopped by an error, or the output could not be written\n"
               "  2  the command line was wrong, or its file list could not be read\n"
               "  3  the run ended normally, but some files were not processed (could not be\n"
               "     opened, carried neither code, or were read-only and skipped), or a file\n"
               "     could not keep its date or be made read-only again\n" +
               std::string(SystemFooter));

    try {
        app.parse(argc, argv);
        if (request.Files.empty() && filesFrom->count() == 0) {
            throw CLI::RequiredError("FILE or --files-from");
        }
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error, out, err);
        return CheckedOutput(
            code == static_cast<int>(CLI::ExitCodes::Success) ? xcAllRight : xcUsage, out, err);
    }
    if (filesFrom->count() > 0) {
        const auto failed =
            ReadFileList(listPath, nulSeparated ? '\0' : '\n', console.In, request.Files);
        if (failed) {
            err << CommandName << ": " << *failed << '\n';
            return xcUsage;
        }
    }
    request.Options.Mode =
        modeName == "captured" ? TConversionMode::cmCaptured : TConversionMode::cmNewCompressed;
    return CheckedOutput(request.List ? List(request, out, services, progress, console.ErrorWording)
                                      : Convert(request, out, err, services, progress, console),
                         out, err);
}

} // namespace fourmend
