// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "BatchRun.h"
#include "FileArguments.h"
#include "FileList.h"
#include "FolderWalk.h"
#include "HelpText.h"
#include "JoinCheck.h"
#include "JoinRun.h"
#include "NamedFileCode.h"
#include "OutcomeText.h"
#include "ParseErrorText.h"
#include "ProgressLine.h"
#include "Report.h"

#include <CLI/CLI.hpp>
#include <new>
#include <optional>
#include <ostream>
#include <variant>

namespace fourmend {

namespace {

constexpr const char* CommandName = "fourmend-cli";

struct TRequest {
    TRunOptions Options{.Jobs = DefaultJobs};
    bool Verbose = false;
    bool List = false;
    bool Recursive = false;
    // With --join: the joined file's name, and whether one that exists is replaced.
    std::optional<std::string> JoinOutput;
    bool ReplaceOutput = false;
    // The names given, on the command line and in the list.
    std::vector<std::string> Files;
    // What they stand for: the names themselves, or with -R each folder's AVI files.
    TFileSelection Selection;
};

// What the line of a folder named without -R adds.
constexpr const char* UseRecursive = N_(" (use -R for the AVI files in it)");

// The command's options, bound to where their values go: the one definition that parsing and
// OptionTakesNextArgument ask.
struct TCommandParser {
    TCommandParser() {
        // Options begin with "-" on every system, so that a Windows path may begin with "/".
        App.allow_windows_style_options(false);
        // The help and the version are written by hand (HelpText); the parser only notes the
        // request.
        App.set_help_flag("-h,--help");
        App.set_version_flag("--version", std::string());
        auto* mode = App.add_option("-m,--mode", ModeName)
                         ->check(CLI::IsMember({"captured", "new-compressed"}));
        auto* keepDate = App.add_flag("-k,--keep-date", Request.Options.KeepFileDate);
        auto* readOnly = App.add_flag("-r,--read-only", Request.Options.ProcessReadOnly);
        App.add_flag("-v,--verbose", Request.Verbose);
        App.add_flag("-R,--recursive", Request.Recursive);
        auto* list = App.add_flag("--list", Request.List)
                         ->excludes(mode)
                         ->excludes(keepDate)
                         ->excludes(readOnly);
        auto* join = App.add_option("--join", Request.JoinOutput)
                         ->excludes(keepDate)
                         ->excludes(readOnly)
                         ->excludes(list);
        App.add_flag("--force", Request.ReplaceOutput)->needs(join);
        // With --list and --join it sets how many folders -R looks in at once; their files are
        // read one after another.
        App.add_option("-j,--jobs", Request.Options.Jobs)
            ->check(CLI::Range(std::size_t{1}, MostJobs));
        FilesFrom = App.add_option("--files-from", ListPath);
        App.add_flag("-0,--null", NulSeparated)->needs(FilesFrom);
#ifdef _WIN32
        // Windows programs write lists in code pages; elsewhere a list's names are the bytes the
        // file system has, and no encoding is there to name.
        ListEncoding = App.add_option("--list-encoding", ListEncodingName)->needs(FilesFrom);
#endif
    }
    TCommandParser(const TCommandParser&) = delete;
    TCommandParser& operator=(const TCommandParser&) = delete;

    TRequest Request;
    std::string ModeName = "captured";
    std::string ListPath;
    bool NulSeparated = false;
    std::string ListEncodingName;
    CLI::App App{"", CommandName};
    CLI::Option* FilesFrom = nullptr;
    CLI::Option* ListEncoding = nullptr;
};

// How the names of the file list are read: as --list-encoding names, or as the list is written.
// Throws CLI::ValidationError for an encoding that is none, or that a NUL-separated list cannot be
// in.
TListText ListTextOf(const TCommandParser& parser, const TConsole& console,
                     const TTextCatalogue& texts) {
    const TCodePages codePages = console.CodePages.value_or(TCodePages());
    if (parser.ListEncoding == nullptr || parser.ListEncoding->count() == 0) {
        return ListTextAsWritten(codePages);
    }
    const TListEncodingChoice choice = ListEncodingNamed(parser.ListEncodingName, codePages, texts);
    if (!choice.Text) {
        throw CLI::ValidationError("--list-encoding", choice.Fault);
    }
    if (parser.NulSeparated && choice.Text->Kind == TListText::ltUtf16LittleEndian) {
        throw CLI::ValidationError(
            "--list-encoding", texts.Text("a list of names that end with NUL is not in UTF-16"));
    }
    return *choice.Text;
}

// The report with plain line ends, ending in one.
std::string ReportForTerminal(const TBatchTally& tally, bool stopped, const TTextCatalogue& texts) {
    std::string text;
    for (const char c : BuildReport(tally, stopped, texts)) {
        if (c != '\r') {
            text += c;
        }
    }
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// The run's stop for a signal: the message and the exit code.
int Interrupted(int signal, std::ostream& err, const TTextCatalogue& texts) {
    err << CommandName << ": "
        << WithFullStop(
               FormatText(texts.Text("Interrupted by signal %s"), {std::to_string(signal)}))
        << '\n';
    return xcInterrupted + signal;
}

std::optional<int> RequestedSignal(const TInterruption* interruption) {
    return interruption ? interruption->Requested() : std::nullopt;
}

// The files of a list or a run, in their order, each with its name, the code it carries and its
// format, each when read.
struct TFilesSeen {
    struct TSeenFile {
        std::string_view Name;
        std::optional<THandlerCode> Code;
        std::optional<TMediaFormat> Format;
    };
    std::vector<TSeenFile> Files;

    void Add(std::string_view name, const std::optional<THandlerCode>& code,
             const std::optional<TMediaFormat>& format) {
        Files.push_back({name, code, format});
    }

    // What the join check takes of them; it points into Files, so holds until the next Add.
    std::vector<TJoinFile> JoinFiles() const {
        std::vector<TJoinFile> files;
        files.reserve(Files.size());
        for (const auto& file : Files) {
            files.push_back({file.Code, file.Format ? &*file.Format : nullptr});
        }
        return files;
    }

    std::string PrintedName(std::size_t index, const TTextCharset& charset) const {
        return PrintableText(Files[index].Name, charset);
    }
};

// The line --list ends with once two files or more are compared: that all share their format,
// or which files differ from the reference, and in what.
std::string JoinSummaryLine(const TFilesSeen& seen, const TJoinCheck& check,
                            const TTextCatalogue& texts) {
    if (check.Mismatches.empty()) {
        return texts.Text(
            "All files share frame size, frame rate, video compression and audio format.");
    }
    std::string differing;
    for (std::size_t i = 0; i < check.Mismatches.size(); ++i) {
        const TJoinMismatch& mismatch = check.Mismatches[i];
        // Translators: a file's name, then what of its format differs ("frame size and frame
        // rate").
        differing +=
            (i > 0 ? ListSeparator(texts) : std::string()) +
            FormatText(texts.Text("%s in %s"), {seen.PrintedName(mismatch.Index, texts.Charset()),
                                                MismatchText(mismatch.Differences, texts)});
    }
    // Translators: the name of the file whose format most files share, then each file that
    // differs from it and in what.
    return FormatText(texts.Text("Files that differ from %s: %s."),
                      {seen.PrintedName(*check.Reference, texts.Charset()), differing});
}

// After a run's report: nothing when the files agree; else the warning, then the reference file
// with its format and each file that differs with its format and what differs.
std::string JoinWarningLines(const TFilesSeen& seen, const TTextCatalogue& texts) {
    const std::vector<TJoinFile> files = seen.JoinFiles();
    const TJoinCheck check = CheckJoin(files);
    if (check.Mismatches.empty()) {
        return {};
    }
    const std::vector<std::string> formats = DescribeComparedFormats(files, texts);
    const auto formatLine = [&seen, &formats, &texts](std::size_t index) {
        return NamedText(seen.PrintedName(index, texts.Charset()), formats[index], texts);
    };
    // Translators: ends the sentence "N files differ from NAME in ... and may not join: see ...".
    const std::string below = texts.Text("below.");
    std::string text =
        "\n" +
        JoinWarning(check, seen.PrintedName(*check.Reference, texts.Charset()), below, texts) +
        "\n" + formatLine(*check.Reference) + texts.Text(" (the reference)") + "\n";
    for (const TJoinMismatch& mismatch : check.Mismatches) {
        text +=
            formatLine(mismatch.Index) + " (" + MismatchText(mismatch.Differences, texts) + ")\n";
    }
    return text;
}

// The lines of --list, written as the files are read; a line whose frame rate may yet have to be
// printed exactly, once a later file's rate rounds alike, waits with those after it until the
// last file is read or a signal stops the listing.
class TListLines {
public:
    TListLines(std::ostream& out, const TTextCatalogue& texts) : Out(out), Texts(texts) {}

    // `start` is the line up to the format; `format` is the format when the file has one.
    void Add(std::string start, const std::optional<TMediaFormat>& format) {
        Starts.push_back(std::move(start));
        Formats.push_back(format);
        if (Written + 1 == Starts.size() && (!format || FrameRatePrintsExactly(*format))) {
            Out << Starts.back() << (format ? ", " + DescribeFormat(*format, Texts) : "") << '\n';
            ++Written;
        }
    }

    // Writes the lines that wait, each rate exact where another file's rounds alike.
    void WriteWaiting() {
        std::vector<const TMediaFormat*> formats;
        for (const auto& format : Formats) {
            formats.push_back(format ? &*format : nullptr);
        }
        const std::vector<std::string> described = DescribeFormats(formats, Texts);
        for (; Written < Starts.size(); ++Written) {
            Out << Starts[Written] << (Formats[Written] ? ", " + described[Written] : "") << '\n';
        }
    }

private:
    std::ostream& Out;
    const TTextCatalogue& Texts;
    std::vector<std::string> Starts;
    std::vector<std::optional<TMediaFormat>> Formats;
    std::size_t Written = 0;
};

// Prints the code of each file; a signal stops it between two files, as it stops a run.
int List(const TRequest& request, std::ostream& out, std::ostream& err, TFileServices& services,
         TProgressLine& progress, const TConsole& console, const TTextCatalogue& texts) {
    const TInterruption* interruption = console.Interruption;
    bool allRead = true;
    TFilesSeen seen;
    TListLines lines(out, texts);
    const std::vector<std::string>& paths = request.Selection.Paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (const auto signal = RequestedSignal(interruption)) {
            progress.Wipe();
            lines.WriteWaiting();
            return Interrupted(*signal, err, texts);
        }
        const std::string& path = paths[i];
        progress.Show(i, paths.size(), path);
        const TCodeReading reading =
            ReadHandlerCode(services, path, request.Selection.IdentityAt(i));
        allRead = allRead && reading.Header == THeaderVerdict::hvCode;
        progress.Wipe();
        std::string line = DescribeReading(path, reading, console.ErrorWording, texts);
        if (reading.Folder) {
            line += texts.Text(UseRecursive);
        }
        if (!reading.Format && reading.Header == THeaderVerdict::hvCode) {
            line += texts.Text(", format not readable");
        }
        lines.Add(std::move(line), reading.Format);
        seen.Add(path, reading.Code, reading.Format);
    }
    lines.WriteWaiting();
    if (const TJoinCheck check = CheckJoin(seen.JoinFiles()); check.Compared >= 2) {
        out << JoinSummaryLine(seen, check, texts) << '\n';
    }
    return allRead ? xcAllRight : xcNotAllDone;
}

// Whether something went wrong with the file, so that its line goes to standard error whatever
// the options, as command-line tools name the files they failed on: it could not be opened, was
// no regular file or changed under the run, its read-only attribute would not clear, or an error
// stopped the run on it. A file that carries neither code, or is read-only and left alone, is as
// it is, not a failure: its line is written with -v only, with the rest on standard output.
bool IsFailure(const TFileOutcome& outcome) {
    using enum TFileOutcomeKind;
    switch (outcome.Kind) {
    case foNotOpened:
    case foNotRegularFile:
    case foChanged:
    case foStopped:
        return true;
    case foReadOnlySkipped:
        return outcome.Error.has_value();
    default:
        return false;
    }
}

int Convert(const TRequest& request, std::ostream& out, std::ostream& err, TFileServices& services,
            TProgressLine& progress, const TConsole& console, const TTextCatalogue& texts) {
    const std::vector<std::string>& paths = request.Selection.Paths;
    TFileDates dates;
    if (request.Options.KeepFileDate) {
        dates.CaptureDates(services, paths, request.Options.Jobs);
    }
    TBatchTally tally;
    TBatchContext context{services, request.Options, dates, tally};
    context.Interruption = console.Interruption;
    context.OnFileStarting = [&](std::size_t index) {
        progress.Show(index, paths.size(), paths[index]);
    };
    TFilesSeen seen;
    context.OnOutcome = [&](const TFileOutcome& outcome) {
        seen.Add(paths[outcome.Index], outcome.CodeFound, outcome.Format);
        const std::string line = DescribeOutcome(outcome, console.ErrorWording, texts) +
                                 (outcome.Folder ? texts.Text(UseRecursive) : std::string());
        if (IsFailure(outcome)) {
            progress.Wipe();
            err << CommandName << ": " << line << '\n';
        } else if (request.Verbose) {
            progress.Wipe();
            out << line << '\n';
        }
        if (outcome.DateError || outcome.AttributeError) {
            progress.Wipe();
            for (const auto& failure :
                 DescribeRestoreFailures(outcome, console.ErrorWording, texts)) {
                err << CommandName << ": " << failure << '\n';
            }
        }
    };
    try {
        RunBatch(request.Selection, context);
    } catch (const EInOutError& error) {
        progress.Wipe();
        out << ReportForTerminal(tally, true, texts) << JoinWarningLines(seen, texts) << std::flush;
        err << CommandName << ": "
            << WithFullStop(WordedError(error.Error, console.ErrorWording, texts)) << '\n';
        return xcStopped;
    } catch (const EInterrupted& interrupted) {
        progress.Wipe();
        out << ReportForTerminal(tally, true, texts) << JoinWarningLines(seen, texts) << std::flush;
        return Interrupted(interrupted.Signal, err, texts);
    }
    progress.Wipe();
    out << ReportForTerminal(tally, false, texts) << JoinWarningLines(seen, texts);
    const bool allDone = tally.NotOpened + tally.NotValid + tally.ReadOnlySkipped == 0;
    const bool allRestored = context.RestoreFailures == TRestoreFailures{};
    return allDone && allRestored ? xcAllRight : xcNotAllDone;
}

// Asks for no stop: what a join is given when nothing tells the command to stop.
class TNeverInterrupted final : public TInterruption {
public:
    std::optional<int> Requested() const override { return std::nullopt; }
};

// The join's progress: bytes in megabytes, and which piece is being copied.
std::string JoinProgressText(const TJoinProgress& progress, const TTextCatalogue& texts) {
    constexpr std::uint64_t Megabyte = 1000 * 1000;
    // Translators: megabytes written, of all of them; then the piece being copied, of all.
    return FormatText(texts.Text("Joining... %s of %s MB, piece %s of %s"),
                      {std::to_string(progress.BytesDone / Megabyte),
                       std::to_string((progress.BytesTotal + Megabyte - 1) / Megabyte),
                       std::to_string(progress.Piece + 1), std::to_string(progress.Pieces)});
}

// Joins the files selected into the --join file, and says how that went: the joined file on
// standard output, a refusal or failure on standard error.
int Join(const TRequest& request, std::ostream& out, std::ostream& err, TFileServices& services,
         TProgressLine& progress, const TConsole& console, const TTextCatalogue& texts) {
    const std::vector<std::string>& pieces = request.Selection.Paths;
    const std::string& output = *request.JoinOutput;
    if (pieces.empty()) {
        err << CommandName << ": " << texts.Text("no AVI file to join") << '\n';
        return xcNotAllDone;
    }
    const TNeverInterrupted never;
    const TInterruption& interruption =
        console.Interruption != nullptr ? *console.Interruption : never;
    const TJoinOptions options{.Code = TargetCode(request.Options.Mode),
                               .ReplaceOutput = request.ReplaceOutput};
    const TJoinOutcome outcome = JoinPieces(
        services, pieces, output, options, interruption,
        [&](const TJoinProgress& done) { progress.ShowText(JoinProgressText(done, texts)); },
        texts);
    progress.Wipe();
    using enum TJoinOutcomeKind;
    switch (outcome.Kind) {
    case joJoined:
        out << JoinReport(outcome, pieces, output, texts);
        return xcAllRight;
    case joOutputExists:
        return UsageError(FormatText(texts.Text("%s exists already: --force replaces it"),
                                     {PrintableText(output, texts.Charset())}),
                          err, texts);
    case joInterrupted:
        err << CommandName << ": " << JoinReport(outcome, pieces, output, texts);
        return Interrupted(outcome.Signal.value_or(2), err, texts);
    case joFailed:
        // The error in the command line's words, which add the system's own to a bare number.
        err << CommandName << ": "
            << NamedText(PrintableText(outcome.FailedPath, texts.Charset()),
                         NamedText(outcome.FailedStep,
                                   WordedError(*outcome.Error, console.ErrorWording, texts), texts),
                         texts)
            << '\n'
            << FormatText(texts.Text("The join stopped, and %s was not written."),
                          {PrintableText(output, texts.Charset())})
            << '\n';
        return xcNotAllDone;
    case joRefused:
    case joOutputIsPiece:
        break;
    }
    err << CommandName << ": " << JoinReport(outcome, pieces, output, texts);
    return xcNotAllDone;
}

// Makes the selection of the names given: with -R, each folder stands for its AVI files. What
// the walk could not look in is named on standard error; a link it did not follow is named
// where the files' lines go. Says whether all folders could be looked in, or the exit code when
// a signal stopped the walk, before any file was touched.
std::variant<bool, int> SelectFiles(TRequest& request, std::ostream& out, std::ostream& err,
                                    TFileServices& services, TProgressLine& progress,
                                    const TConsole& console, const TTextCatalogue& texts) {
    if (!request.Recursive) {
        request.Selection.Paths = std::move(request.Files);
        return true;
    }
    TExpandedSelection expanded;
    try {
        expanded = ExpandFolders(
            request.Files, TFolderWalkContext{.Services = services,
                                              .Interruption = console.Interruption,
                                              .OnFilesFound =
                                                  [&](std::size_t found) {
                                                      progress.ShowText(CountedText(
                                                          texts,
                                                          NP_("Looking in folders... %s file found",
                                                              "Looking in folders... %s files "
                                                              "found"),
                                                          found));
                                                  },
                                              .Jobs = request.Options.Jobs});
    } catch (const EInterrupted& interrupted) {
        progress.Wipe();
        return Interrupted(interrupted.Signal, err, texts);
    }
    progress.Wipe();
    bool allLookedIn = true;
    for (const TWalkProblem& problem : expanded.Problems) {
        // A line of --list starts with "name: " in every language.
        const std::string line = DescribeWalkProblem(problem, console.ErrorWording, texts,
                                                     request.List ? TNameSeparator::nsListing
                                                                  : TNameSeparator::nsTranslated);
        if (problem.Kind != TWalkProblemKind::wpLinkSkipped) {
            allLookedIn = false;
            err << CommandName << ": " << line << '\n';
        } else if (request.Verbose || request.List) {
            out << line << '\n';
        }
    }
    request.Selection = std::move(expanded.Selection);
    request.Files.clear();
    return allLookedIn;
}

// A command whose output could not be written has failed, whatever it did besides, unless a
// signal stopped it: a terminal that closes sends SIGHUP and then takes no more output.
int CheckedOutput(int exitCode, std::ostream& out, std::ostream& err,
                  const TInterruption* interruption, const TTextCatalogue& texts) {
    out.flush();
    if (out) {
        return exitCode;
    }
    err << CommandName << ": " << texts.Text("could not write to standard output") << '\n';
    if (exitCode >= xcInterrupted) {
        return exitCode;
    }
    const auto signal = RequestedSignal(interruption);
    return signal ? xcInterrupted + *signal : xcStopped;
}

} // namespace

int UsageError(const std::string& message, std::ostream& err, const TTextCatalogue& texts) {
    err << CommandName << ": " << PrintableText(message, texts.Charset()) << "\n"
        << FormatText(texts.Text("Run '%s --help' for more information."), {CommandName}) << '\n';
    return xcUsage;
}

bool IsCommandOption(std::string_view name) {
    const TCommandParser parser;
    return parser.App.get_option_no_throw(std::string(name)) != nullptr;
}

bool OptionTakesNextArgument(std::string_view argument) {
    if (argument.size() < 2 || argument.front() != '-' || argument == "--") {
        return false;
    }
    const TCommandParser parser;
    return TakesNextArgument(parser.App, argument);
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   TFileServices& services, const TConsole& console) {
    const TEnglishTexts english;
    const TTextCatalogue& texts = console.Texts != nullptr ? *console.Texts : english;
    TProgressLine progress(err, console.ErrTerminalColumns, out, std::chrono::steady_clock::now,
                           texts.Charset());
    TCommandParser parser;
    CLI::App& app = parser.App;
    TRequest& request = parser.Request;
    const std::string& modeName = parser.ModeName;
    const std::string& listPath = parser.ListPath;
    const bool& nulSeparated = parser.NulSeparated;
    const CLI::Option* filesFrom = parser.FilesFrom;
    TListText listText;

    try {
        const auto options = SeparateFileArguments(argc, argv, request.Files, [&](auto argument) {
            return TakesNextArgument(app, argument);
        });
        app.parse(static_cast<int>(options.size()), options.data());
        if (request.Files.empty() && filesFrom->count() == 0) {
            throw CLI::RequiredError(texts.Text("FILE or --files-from"));
        }
        listText = ListTextOf(parser, console, texts);
    } catch (const CLI::CallForHelp&) {
        out << HelpText(CommandHelp(texts), texts);
        return CheckedOutput(xcAllRight, out, err, nullptr, texts);
    } catch (const CLI::CallForVersion&) {
        out << VersionText(texts);
        return CheckedOutput(xcAllRight, out, err, nullptr, texts);
    } catch (const CLI::ParseError& error) {
        return UsageError(ParseErrorText(error.what(), texts), err, texts);
    }
    std::vector<TSkippedName> skipped;
    const char separator = nulSeparated ? '\0' : '\n';
    if (filesFrom->count() > 0) {
        std::optional<std::string> failed;
        try {
            failed = ReadFileList(listPath, separator, console.In, request.Files, console.OpenList,
                                  listText, &skipped, texts);
        } catch (const std::bad_alloc&) {
            failed = texts.Text("not enough memory for the names of the file list");
        }
        // A signal while a slow list was read stops the command before any file is touched.
        if (const auto signal = RequestedSignal(console.Interruption)) {
            return Interrupted(*signal, err, texts);
        }
        if (failed) {
            err << CommandName << ": " << *failed << '\n';
            return xcUsage;
        }
        // A name that could not be read is no file's name: it is named, and the others go on.
        for (const auto& name : skipped) {
            err << CommandName << ": " << SkippedNameLine(name, separator, listPath, texts) << '\n';
        }
    }
    request.Options.Mode =
        modeName == "captured" ? TConversionMode::cmCaptured : TConversionMode::cmNewCompressed;
    const auto selected = SelectFiles(request, out, err, services, progress, console, texts);
    if (const int* stopped = std::get_if<int>(&selected)) {
        return CheckedOutput(*stopped, out, err, console.Interruption, texts);
    }
    int exitCode = request.JoinOutput ? Join(request, out, err, services, progress, console, texts)
                   : request.List     ? List(request, out, err, services, progress, console, texts)
                                  : Convert(request, out, err, services, progress, console, texts);
    if (exitCode == xcAllRight && (!skipped.empty() || !std::get<bool>(selected))) {
        exitCode = xcNotAllDone;
    }
    return CheckedOutput(exitCode, out, err, console.Interruption, texts);
}

} // namespace fourmend
