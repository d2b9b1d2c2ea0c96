// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileList.h"
#include "CommandInProcess.h"
#include "CommandLine.h"
#include "PosixFileServices.h"
#include "Process.h"
#include "TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;
using namespace std::chrono_literals;

const std::string Cli = FOURMEND_CLI_PATH;

// A string of the bytes given, NUL bytes and all.
template <std::size_t N> std::string Bytes(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

TEST(FileList, SplitsNamesAtTheSeparatorAndKeepsEveryOtherByte) {
    struct TCase {
        std::string List;
        char Separator;
        std::vector<std::string> Names;
    };
    const std::vector<TCase> cases = {
        {"a.avi\nb c.avi\n", '\n', {"a.avi", "b c.avi"}},
        {"a.avi\n\n\nlast.avi", '\n', {"a.avi", "last.avi"}},
        {Bytes("a\nb.avi\0caf\xe9.avi\0\0"), '\0', {"a\nb.avi", "caf\xe9.avi"}},
        {"", '\0', {}},
        // Names across the ends of the chunks the list is read in.
        {std::string(70000, 'a') + "\n" + std::string(30000, 'b') + "\n\nc",
         '\n',
         {std::string(70000, 'a'), std::string(30000, 'b'), "c"}},
        // Lists written on Windows: CR LF line ends, a UTF-8 byte-order mark, UTF-16 as Windows
        // PowerShell 5.1 writes it (a character beyond the BMP, cut by the chunk's end, too).
        {" lead.avi\r\n\tx\r\n\r\nlast\r", '\n', {" lead.avi", "\tx", "last"}},
        {"\xef\xbb\xbf"
         "caf\xc3\xa9.avi\r\nb.avi",
         '\n',
         {"caf\xc3\xa9.avi", "b.avi"}},
        {Bytes("\xff\xfe"
               "c\0a\0f\0\xe9\0.\0a\0v\0i\0\r\0\n\0=\xd8\x01\xde\r\0\n\0"),
         '\n',
         {"caf\xc3\xa9.avi", "\xf0\x9f\x98\x81"}},
        {"\xff\xfe" + std::string(65532, 'x') + Bytes("\x3d\xd8\x01\xde"),
         '\n',
         {Repeated("\xe7\xa1\xb8", 32766) + "\xf0\x9f\x98\x81"}},
        // UTF-16 as cmd /u writes it, with no byte-order mark.
        {Bytes("c\0a\0f\0\xe9\0.\0a\0v\0i\0\r\0\n\0\x00\x4e"),
         '\n',
         {"caf\xc3\xa9.avi", "\xe4\xb8\x80"}},
        // NUL-ended names stay byte for byte: a CR or a byte-order mark is part of the name.
        {Bytes("\xef\xbb\xbf"
               "a.avi\r\0\xff\xfe"
               "b\0"),
         '\0',
         {"\xef\xbb\xbf"
          "a.avi\r",
          "\xff\xfe"
          "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.List.substr(0, 40)));
        std::istringstream list(c.List);
        std::vector<std::string> names = {"given.avi"};
        EXPECT_EQ(ReadFileList(list, c.Separator, names), std::nullopt);
        std::vector<std::string> expected = {"given.avi"};
        expected.insert(expected.end(), c.Names.begin(), c.Names.end());
        EXPECT_EQ(names, expected);
    }
}

// A list that is not one is refused as a whole, naming where it went wrong, before any file is
// touched.
TEST(FileList, AListThatIsNoListSaysWhere) {
    struct TCase {
        std::string List;
        char Separator;
        std::string Fault;
    };
    const std::string tooLong(LongestListedName + 1, 'n');
    const std::vector<TCase> cases = {
        {Bytes("a.avi\nb.avi\0junk\n"), '\n',
         "holds a NUL byte in line 2: a list of names that end with NUL needs -0 (--null)"},
        {Bytes("\xff\xfe"
               "a\0\n\0b\0\0\0"),
         '\n', "holds a NUL byte in line 2: a list of names that end with NUL needs -0 (--null)"},
        // Names that end with NUL, given without -0, are no UTF-16 list.
        {Bytes("./a.avi\0./b.avi\0"), '\n',
         "holds a NUL byte in line 1: a list of names that end with NUL needs -0 (--null)"},
        {Bytes("\xff\xfe"
               "a\0\n\0\x01\xdc\n\0"),
         '\n', "is not valid UTF-16 in line 2"},
        {Bytes("\xff\xfe"
               "a\0\n\0b"),
         '\n', "is not valid UTF-16 in line 2: it ends within a character"},
        {"a\n" + tooLong + "\nb", '\n',
         "holds a name longer than any path in line 2 (more than 98304 bytes)"},
        {Bytes("a\0") + tooLong, '\0',
         "holds a name longer than any path in name 2 (more than 98304 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.List.substr(0, 40)));
        std::istringstream list(c.List);
        std::vector<std::string> names;
        EXPECT_EQ(ReadFileList(list, c.Separator, names), c.Fault);
    }
}

// A code page of the test's own: ASCII, and 0x82 for an e with an acute accent; no other byte
// stands for a character in it.
std::optional<std::string> FromTestCodePage(std::string_view text, unsigned codePage) {
    if (codePage != 850) {
        return std::nullopt;
    }
    std::string utf8;
    for (const char c : text) {
        if (c == '\x82') {
            utf8 += "\xc3\xa9";
        } else if (static_cast<unsigned char>(c) < 0x80) {
            utf8 += c;
        } else {
            return std::nullopt;
        }
    }
    return utf8;
}

// Names as a system with code pages reads them: a list in a code page, and one whose names are
// not all text in the encoding it is read in, those names skipped with their lines.
TEST(FileList, NamesAreReadInTheListsEncoding) {
    const TListText asWritten{.CodePage = 850, .Decode = FromTestCodePage};
    const TListText inCodePage{
        .Kind = TListText::ltCodePage, .CodePage = 850, .Decode = FromTestCodePage};
    const TListText utf8{.Kind = TListText::ltUtf8};
    const TListText utf16{.Kind = TListText::ltUtf16LittleEndian};
    struct TCase {
        std::string List;
        char Separator;
        TListText Text;
        std::vector<std::string> Names;
        std::vector<std::pair<std::size_t, std::string>> Skipped;
    };
    const std::string cafe = "caf\xc3\xa9.avi";
    const std::vector<TCase> cases = {
        {"caf\x82.avi\r\nb.avi\r\n", '\n', asWritten, {cafe, "b.avi"}, {}},
        // Valid UTF-8 stays as it is, but one name that is not makes the whole list 8-bit text.
        {cafe + "\n", '\n', asWritten, {cafe}, {}},
        {cafe + "\n\ncaf\x82.avi\n\xff\n", '\n', asWritten, {cafe}, {{1, cafe}, {4, "\xff"}}},
        // A byte-order mark says what the list is in, whatever the console's code page.
        {"\xef\xbb\xbf"
         "caf\x82.avi\nb.avi",
         '\n',
         asWritten,
         {"b.avi"},
         {{1, "caf\x82.avi"}}},
        {"\xef\xbb\xbf"
         "caf\x82.avi\n",
         '\n',
         inCodePage,
         {},
         {{1, "caf\x82.avi"}}},
        {Bytes("\xff\xfe"
               "b\0\n\0"),
         '\n',
         inCodePage,
         {"b"},
         {}},
        {Bytes("c\0a\0f\0\xe9\0\n\0"), '\n', asWritten, {"caf\xc3\xa9"}, {}},
        // Without a console's code page, the names are the bytes they are.
        {"caf\x82.avi\n", '\n', {}, {"caf\x82.avi"}, {}},
        // An encoding named is taken whatever the bytes look like.
        {cafe + "\na.avi\ncaf\x82.avi", '\n', inCodePage, {"a.avi", cafe}, {{1, cafe}}},
        {"caf\x82.avi\nb.avi\n", '\n', utf8, {"b.avi"}, {{1, "caf\x82.avi"}}},
        {Bytes("\xe5\x65\x2c\x67\r\0\n\0"), '\n', utf16, {"\xe6\x97\xa5\xe6\x9c\xac"}, {}},
        {"\xef\xbb\xbf"
         "caf\x82.avi\nb",
         '\n',
         utf16,
         {"b"},
         {{1, "caf\x82.avi"}}},
        // NUL-ended names are 8-bit text too.
        {Bytes("caf\x82.avi\0\xff\0b\0"), '\0', asWritten, {cafe, "b"}, {{2, "\xff"}}},
        {Bytes("caf\xc3\xa9.avi\0"), '\0', asWritten, {cafe}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.List));
        std::istringstream list(c.List);
        std::vector<std::string> names = {"given\xff.avi"};
        std::vector<TSkippedName> skipped;
        EXPECT_EQ(ReadFileList(list, c.Separator, names, c.Text, &skipped), std::nullopt);
        std::vector<std::string> expected = {"given\xff.avi"};
        expected.insert(expected.end(), c.Names.begin(), c.Names.end());
        EXPECT_EQ(names, expected);
        std::vector<std::pair<std::size_t, std::string>> skippedNames;
        for (const auto& name : skipped) {
            skippedNames.emplace_back(name.Number, name.Bytes);
        }
        EXPECT_EQ(skippedNames, c.Skipped);
    }
}

TCommandResult Command(std::vector<std::string> arguments, const std::string& input = "",
                       const std::optional<TCodePages>& codePages = std::nullopt) {
    std::istringstream in(input);
    TPosixFileServices services;
    return RunCommandInProcess(
        std::move(arguments), services,
        TConsole{.In = &in, .ErrTerminalColumns = std::nullopt, .CodePages = codePages});
}

TEST(FileList, NamesFromAListFollowThoseOnTheCommandLine) {
    TTempDir dir;
    for (const char* name : {"a.avi", "b.avi", "c\nd.avi"}) {
        WriteFile(dir.File(name), AviBytes("div3"));
    }
    const std::string list = dir.File("list");
    const std::string names = dir.File("b.avi") + '\0' + dir.File("c\nd.avi") + '\0';
    WriteFile(list, {names.begin(), names.end()});

    auto result = Command({"--list", dir.File("a.avi"), "--files-from", list, "-0"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    const std::string format = ", 640x480, 25 fps, video DIV3, no audio\n";
    EXPECT_EQ(result.Out, dir.File("a.avi") + ": div3" + format + dir.File("b.avi") + ": div3" +
                              format + dir.File("c\\x0Ad.avi") + ": div3" + format +
                              "All files share frame size, frame rate, video compression and "
                              "audio format.\n");

    result = Command({"--files-from=-", "-m", "new-compressed"}, dir.File("a.avi") + "\n");
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
              "0 files were processed correctly.\n1 files already had the right format.\n");

    // An empty list is a run over no files, as `find` finding nothing would give.
    result = Command({"--files-from", "-", "--null"}, "");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
}

// A name that is not text in the list's encoding reaches no file: it is named, with its line, and
// the run goes on with the other names, to exit code 3.
TEST(FileList, ANameThatIsNoTextIsSkippedAndTheRunGoesOn) {
    TTempDir dir;
    WriteFile(dir.File("b.avi"), AviBytes("div3"));
    const TCodePages codePages{.Console = 850, .Decode = FromTestCodePage};
    const std::string list = "\n" + dir.File("\xff.avi") + "\n" + dir.File("b.avi") + "\n";

    auto result = Command({"-v", "--files-from", "-"}, list, codePages);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err, "fourmend-cli: " + dir.File("\\xFF.avi") +
                              " (line 2 of the file list from standard input): skipped, not text "
                              "in code page 850\n");
    EXPECT_EQ(result.Out, dir.File("b.avi") +
                              ": div3 -> DIV3\n"
                              "Before processing there were 0 'captured' files and 1 'new "
                              "compressed' files.\n1 files were processed correctly.\n");
}

TEST(FileList, AListThatCannotBeReadOrIsMisusedIsAUsageError) {
    TTempDir dir;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--files-from", dir.File("missing")},
         "fourmend-cli: cannot open the file list " + dir.File("missing") +
             ": No such file or directory\n"},
        {{"--files-from", dir.Path()},
         "fourmend-cli: cannot read the file list " + dir.Path() + ": Is a directory\n"},
        {{"-0", "a.avi"},
         "fourmend-cli: --null requires --files-from\n"
         "Run 'fourmend-cli --help' for more information.\n"},
        {{"-k"},
         "fourmend-cli: FILE or --files-from is required\n"
         "Run 'fourmend-cli --help' for more information.\n"},
        {{"--files-from", "-"},
         "fourmend-cli: the file list from standard input holds a NUL byte in line 1: a list of "
         "names that end with NUL needs -0 (--null)\n"},
        {{"--files-from"}, ""}, // in the words of the option parser
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto result = Command(arguments, std::string("a.avi\0", 6));
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        if (message.empty()) {
            EXPECT_NE(result.Err, "");
        } else {
            EXPECT_EQ(result.Err, message);
        }
    }
}

// The names of `count` files in `dir`, each about 250 bytes long, as NUL-ended list.
std::string MakeLongNamedFiles(const TTempDir& dir, std::size_t count,
                               std::vector<std::string>& paths) {
    std::string list;
    const std::vector<std::uint8_t> bytes = AviBytes("div3", UsualHeaderSize);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = std::to_string(i) + "-" + std::string(240, 'r') + ".avi";
        paths.push_back(dir.File(name));
        WriteFile(paths.back(), bytes);
        list += paths.back() + '\0';
    }
    return list;
}

TEST(FileListEndToEnd, AListLongerThanTheKernelTakesAsArgumentsIsRunFromStandardInput) {
    const long limit = ::sysconf(_SC_ARG_MAX);
    ASSERT_GT(limit, 0);
    TTempDir dir;
    std::vector<std::string> paths;
    const std::size_t count = static_cast<std::size_t>(limit) / 250 + 100;
    const std::string list = MakeLongNamedFiles(dir, count, paths);
    ASSERT_GT(list.size(), static_cast<std::size_t>(limit));

    std::vector<std::string> asArguments = {Cli};
    asArguments.insert(asArguments.end(), paths.begin(), paths.end());
    EXPECT_THROW(RunProcess(asArguments), std::runtime_error) << "the list fits the arguments";

    TProcessSetup setup;
    setup.InputParts = {list};
    const auto result = RunProcess({Cli, "--files-from", "-", "-0"}, setup);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Before processing there were 0 'captured' files and " +
                              std::to_string(count) + " 'new compressed' files.\n" +
                              std::to_string(count) + " files were processed correctly.\n");
    EXPECT_EQ(result.Err, "");
    for (const auto& path : paths) {
        ASSERT_EQ(CodeAt(path), "DIV3") << path;
    }
}

// Memory grows with the names a list holds, not with its size: 1 GiB of separators (a sparse
// file, which takes no room on disk) is read without room for a name each (32 GiB).
TEST(FileListEndToEnd, AHugeListOfSeparatorsNeedsNoMemoryForThem) {
    TTempDir dir;
    const std::string list = dir.File("list");
    WriteFile(list, {});
    ASSERT_EQ(::truncate(list.c_str(), off_t{1} << 30), 0);

    const auto result = RunProcess({Cli, "--files-from", list, "-0"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "0 files were processed correctly.\n");
}

// A list on a named pipe, as `--files-from <(find ...)` gives it, is read to its end however slowly
// and in however many parts its writer sends it, also when the writer comes after the command.
TEST(FileListEndToEnd, AListOnANamedPipeIsReadToItsEnd) {
    TTempDir dir;
    const std::vector<std::string> files = {dir.File("a.avi"), dir.File("b.avi")};
    for (const auto& file : files) {
        WriteFile(file, AviBytes("div3"));
    }
    const std::string list = dir.File("list");
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(200ms);
        // Opened once the command reads the pipe, which it then does not wait for.
        int pipe = -1;
        for (int tries = 0; pipe < 0 && tries < 1000; ++tries) {
            pipe = ::open(list.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_GE(pipe, 0);
        for (const auto& part : {files[0] + "\n" + files[1].substr(0, 5), files[1].substr(5)}) {
            EXPECT_EQ(::write(pipe, part.data(), part.size()), static_cast<ssize_t>(part.size()));
            std::this_thread::sleep_for(200ms);
        }
        ::close(pipe);
    });
    const auto result = RunProcess({Cli, "-v", "--files-from", list});
    writer.join();

    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, files[0] + ": div3 -> DIV3\n" + files[1] +
                              ": div3 -> DIV3\n"
                              "Before processing there were 0 'captured' files and 2 'new "
                              "compressed' files.\n"
                              "2 files were processed correctly.\n");
}

// A run that cannot end within a second: its list arrives in two parts, `pause` apart.
TProcessResult SlowRun(const std::vector<std::string>& files, bool errOnTerminal,
                       std::chrono::milliseconds pause) {
    TProcessSetup setup;
    setup.InputParts = {files.front() + '\n', files.back() + '\n'};
    setup.Pause = pause;
    setup.ErrOnTerminal = errOnTerminal;
    return RunProcess({Cli, "--files-from", "-"}, setup);
}

TEST(FileListEndToEnd, ALongRunShowsItsProgressOnlyOnATerminalAndWipesIt) {
    TTempDir dir;
    const std::vector<std::string> files = {dir.File("a.avi"), dir.File("b.avi")};
    const std::string report =
        "Before processing there were 0 'captured' files and 2 'new compressed' files.\n"
        "2 files were processed correctly.\n";
    const auto fresh = [&files] {
        for (const auto& file : files) {
            WriteFile(file, AviBytes("div3"));
        }
    };

    fresh();
    auto result = SlowRun(files, true, 1500ms);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, report);
    const std::string shown = "0/2 " + files.front();
    EXPECT_EQ(result.Err, "\r" + shown + "\r" + std::string(shown.size(), ' ') + "\r");

    fresh();
    result = SlowRun(files, false, 1500ms);
    EXPECT_EQ(result.Out, report);
    EXPECT_EQ(result.Err, "");

    fresh();
    result = SlowRun(files, true, 0ms);
    EXPECT_EQ(result.Out, report);
    EXPECT_EQ(result.Err, "");
}

} // namespace
} // namespace fourmend
