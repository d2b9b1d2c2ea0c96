// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EndToEndFixture.h"
#include "SystemErrorWords.h"
#include "TestFiles.h"
#include "WindowsCliRunner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace fourmend {
namespace {

using namespace fourmend::testing;

constexpr std::uint64_t WinterTicks = 129684260967654321;

INSTANTIATE_TEST_SUITE_P(Windows, CommandLineEndToEndTest, ::testing::Values(&MakeWindowsCliRunner),
                         RunnerName);

// What only Windows has: attribute words, file times in ticks, code pages, "/" switches, wildcards
// the program expands itself.
class WindowsEndToEndTest : public TEndToEndFixture {
protected:
    WindowsEndToEndTest() : TEndToEndFixture(MakeWindowsCliRunner()) {}
};

TEST_F(WindowsEndToEndTest, ARunKeepsDatesAndProcessesReadOnlyFiles) {
    const std::string captured = Copy("captured.avi", "a.avi");
    const std::string readOnly = Copy("new-sound.avi", "read-only.avi");
    const std::string greek = Copy("new.avi", "\xce\xb1\xce\xb2\xce\xb3.avi");
    const std::string xvid = Copy("xvid.avi", "x.avi");
    for (const auto& file : {captured, readOnly, greek, xvid}) {
        SetLastWriteTicks(file, WinterTicks);
    }
    const DWORD word = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    SetAttributesOf(readOnly, word);
    const DWORD before = AttributesOf(readOnly);

    auto result = RunCli({"-v", "-k", "-r", captured, readOnly, greek, xvid});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out,
              captured + ": DIV3, already right\n" + readOnly + ": div3 -> DIV3\n" + greek +
                  ": div3 -> DIV3\n" + xvid +
                  ": XVID, not a DIV3/div3 file\n"
                  "Before processing there were 1 'captured' files and 2 'new compressed' "
                  "files.\n2 files were processed correctly.\n1 files already had the right "
                  "format.\n1 files were no valid div3-files.\n\n"
                  "1 file differs from " +
                  captured + " in audio format and may not join: see below.\n" + captured + ": " +
                  FormatOf("DIV3", false) + " (the reference)\n" + readOnly + ": " +
                  FormatOf("div3", true) + " (audio format)\n");
    EXPECT_EQ(result.Err, "");
    ExpectOnlyCodeChanged(captured, "DIV3");
    ExpectOnlyCodeChanged(readOnly, "DIV3");
    ExpectOnlyCodeChanged(greek, "DIV3");
    ExpectOnlyCodeChanged(xvid, "XVID");
    for (const auto& file : {captured, readOnly, greek, xvid}) {
        EXPECT_EQ(LastWriteTicks(file), WinterTicks) << file;
    }
    EXPECT_EQ(AttributesOf(readOnly), before);

    result = RunCli({"--mode", "new-compressed", captured, readOnly, greek});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out,
              "Before processing there were 2 'captured' files and 0 'new compressed' files.\n"
              "2 files were processed correctly.\n"
              "1 files were of read-only and have not been processed.\n");
    ExpectOnlyCodeChanged(readOnly, "DIV3");
    ExpectOnlyCodeChanged(greek, "div3");

    result = RunCli({"-m", "new-compressed", "-r", captured, readOnly});
    EXPECT_EQ(result.ExitCode, 0);
    ExpectOnlyCodeChanged(captured, "div3");
    ExpectOnlyCodeChanged(readOnly, "div3");
    EXPECT_EQ(AttributesOf(readOnly), before);
}

TEST_F(WindowsEndToEndTest, ListPrintsUtf8NamesAndWritesNothing) {
    const std::string japanese = Copy("captured-sound.avi", "\xe6\x97\xa5\xe6\x9c\xac.avi");
    const std::string fresh = Copy("new.avi", "b.avi");
    const std::string missing = File("missing.avi");

    auto result = RunCli({"--list", japanese, fresh});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, japanese + ": DIV3, " + FormatOf("DIV3", true) + "\n" + fresh +
                              ": div3, " + FormatOf("div3", false) + "\nFiles that differ from " +
                              japanese + ": " + fresh + " in audio format.\n");

    result = RunCli({"--list", missing, FolderPath()});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out, missing + ": cannot open: File not found\n" + FolderPath() +
                              ": not a regular file (use -R for the AVI files in it)\n");
    ExpectOnlyCodeChanged(japanese, "DIV3");
    ExpectOnlyCodeChanged(fresh, "div3");
}

// Lists as Windows programs write them: UTF-16 with its byte-order mark (Windows PowerShell 5.1's
// `>`), or UTF-8 with one (Notepad), with CR LF line ends either way.
TEST_F(WindowsEndToEndTest, ListsWrittenOnWindowsAreRead) {
    const std::string japanese = Copy("captured-sound.avi", "\xe6\x97\xa5\xe6\x9c\xac.avi");
    const std::string fresh = Copy("new.avi", "b.avi");
    const std::wstring wide =
        NativePath(japanese).wstring() + L"\r\n" + NativePath(fresh).wstring() + L"\r\n";
    std::vector<std::uint8_t> utf16 = {0xFF, 0xFE};
    for (const wchar_t unit : wide) {
        utf16.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        utf16.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    const std::string utf8Text = "\xef\xbb\xbf" + japanese + "\r\n" + fresh + "\r\n";
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> lists = {
        {"UTF-16", utf16}, {"UTF-8", {utf8Text.begin(), utf8Text.end()}}};
    for (const auto& [format, bytes] : lists) {
        SCOPED_TRACE(format);
        const std::string list = File(format + ".txt");
        WriteBytes(list, bytes);
        const auto result = RunCli({"--list", "--files-from", list});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Out, japanese + ": DIV3, " + FormatOf("DIV3", true) + "\n" + fresh +
                                  ": div3, " + FormatOf("div3", false) +
                                  "\nFiles that differ from " + japanese + ": " + fresh +
                                  " in audio format.\n");
    }
}

// `text` in a code page, if the code page has a character for each of its own.
std::optional<std::string> InCodePage(const std::wstring& text, UINT codePage) {
    BOOL usedDefault = FALSE;
    const int size = static_cast<int>(text.size());
    std::string bytes(static_cast<std::size_t>(size) * 4, '\0');
    const int length =
        ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, &usedDefault);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

std::vector<std::uint8_t> Utf16Bytes(const std::wstring& text) {
    std::vector<std::uint8_t> bytes;
    for (const wchar_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Lists as cmd.exe writes them: in the console's code page (`dir /b /s *.avi > list.txt`), or in
// UTF-16 with no byte-order mark (`cmd /u`); and lists in a code page that --list-encoding names.
TEST_F(WindowsEndToEndTest, ListsInACodePageOrUtf16WithoutAMarkAreRead) {
    const std::string cafe = Copy("new.avi", "caf\xc3\xa9.avi");
    const std::string folder = FolderPath() + "\\";
    const auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    struct TCase {
        std::string Format;
        std::vector<std::uint8_t> List;
        std::vector<std::string> Options;
    };
    std::vector<TCase> cases = {
        {"cp850", bytes(folder + "caf\x82.avi\r\n"), {"--list-encoding", "850"}},
        {"cp850 by name", bytes(folder + "caf\x82.avi\r\n"), {"--list-encoding", "CP850"}},
        {"cp1252", bytes(folder + "caf\xe9.avi\r\n"), {"--list-encoding", "1252"}},
        {"UTF-16 without a mark", Utf16Bytes(NativePath(cafe).wstring() + L"\r\n"), {}},
        {"UTF-8 without a mark", bytes(cafe + "\r\n"), {}},
    };
    // With no encoding named, a list that is not UTF-8 is in the console's code page: the OEM code
    // page that a new console starts with, as the child's has, and as the program takes where it
    // has none (Wine gives it none).
    if (const auto oem = InCodePage(NativePath(cafe).wstring() + L"\r\n", ::GetOEMCP())) {
        cases.push_back({"the console's code page", bytes(*oem), {}});
    }
    for (const auto& [format, list, options] : cases) {
        SCOPED_TRACE(format);
        const std::string path = File("list.txt");
        WriteBytes(path, list);
        std::vector<std::string> arguments = {"--list", "--files-from", path};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto result = RunCli(arguments);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Out, cafe + ": div3, " + FormatOf("div3", false) + "\n");
        EXPECT_EQ(result.Err, "");
    }
    ExpectOnlyCodeChanged(cafe, "div3");
}

// A name that is not text in the list's encoding reaches no file: it is named, and the run goes
// on with the others. An encoding that is none is a wrong command line.
TEST_F(WindowsEndToEndTest, ANameThatIsNoTextInTheListsEncodingIsSkipped) {
    const std::string b = Copy("new.avi", "b.avi");
    const std::string list = File("list.txt");
    const std::string text = File("caf\x82.avi") + "\r\n" + b + "\r\n";
    WriteBytes(list, {text.begin(), text.end()});

    auto result = RunCli({"--files-from", list, "/LIST-ENCODING:utf-8"});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err, "fourmend-cli: " + File("caf\\x82.avi") + " (line 1 of the file list " +
                              list + "): skipped, not valid UTF-8\n");
    EXPECT_EQ(result.Out,
              "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n");
    ExpectOnlyCodeChanged(b, "DIV3");

    for (const auto& encoding : {"latin-1", "cp", "12345", "0", "70000"}) {
        SCOPED_TRACE(encoding);
        result =
            RunCli({"-m", "new-compressed", "--files-from", list, "--list-encoding", encoding});
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.starts_with("fourmend-cli: --list-encoding: ")) << result.Err;
    }
    EXPECT_EQ(RunCli({"--list-encoding", "850", b}).ExitCode, 2);
    EXPECT_EQ(RunCli({"--files-from", list, "-0", "--list-encoding", "utf-16le"}).ExitCode, 2);
    ExpectOnlyCodeChanged(b, "DIV3");
}

// As cmd users write options: "/" and the option's name, letter case aside, means what the
// option means.
TEST_F(WindowsEndToEndTest, SwitchesAreTheOptionsTheyName) {
    const std::string a = Copy("captured.avi", "a.avi");
    const std::string b = Copy("new.avi", "b.avi");
    const std::string readOnly = Copy("new.avi", "read-only.avi");

    // It once took "/m" and "new-compressed" for two files it could not open, and made a.avi DIV3.
    auto result = RunCli({"/m", "new-compressed", a, b});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out,
              "Before processing there were 1 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n1 files already had the right format.\n");
    EXPECT_EQ(result.Err, "");
    ExpectOnlyCodeChanged(a, "div3");
    ExpectOnlyCodeChanged(b, "div3");

    SetLastWriteTicks(a, WinterTicks);
    SetAttributesOf(readOnly, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    result = RunCli({"/V", "/K", "/r", "/Mode=captured", a, readOnly});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_TRUE(result.Out.starts_with(a + ": div3 -> DIV3\n" + readOnly + ": div3 -> DIV3\n"))
        << result.Out;
    EXPECT_EQ(LastWriteTicks(a), WinterTicks);
    EXPECT_EQ(AttributesOf(readOnly), DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE});

    // The forms that write nothing print what their "-" forms print.
    const std::string list = File("list.txt");
    WriteBytes(list, {a.begin(), a.end()});
    const std::string nulList = File("nul-list.txt");
    std::vector<std::uint8_t> nulBytes(b.begin(), b.end());
    nulBytes.push_back(0);
    WriteBytes(nulList, nulBytes);
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> forms = {
        {{"/?"}, {"--help"}},
        {{"/HELP"}, {"--help"}},
        {{"/Version"}, {"--version"}},
        {{"/list", a, b}, {"--list", a, b}},
        {{"/LIST", "/files-from", list}, {"--list", "--files-from", list}},
        {{"/List", "/Files-From:" + list}, {"--list", "--files-from", list}},
        {{"/list", "/0", "/FILES-FROM", nulList}, {"--list", "-0", "--files-from", nulList}},
    };
    for (const auto& [switches, options] : forms) {
        SCOPED_TRACE(::testing::PrintToString(switches));
        const auto bySwitches = RunCli(switches);
        const auto byOptions = RunCli(options);
        EXPECT_EQ(bySwitches.ExitCode, 0) << bySwitches.Err;
        EXPECT_NE(bySwitches.Out, "");
        EXPECT_EQ(bySwitches.Out, byOptions.Out);
        EXPECT_EQ(bySwitches.Err, "");
    }
    ExpectOnlyCodeChanged(a, "DIV3");
    ExpectOnlyCodeChanged(b, "div3");
}

// A folder stands for its AVI files with -R (or /recursive): hidden ones too, each folder's files
// in Explorer's order, letters of either case alike, then its subfolders in that order.
TEST_F(WindowsEndToEndTest, WithRecursiveAFolderStandsForItsAviFiles) {
    for (const char* sub : {"a-sub", "B-sub"}) {
        ASSERT_TRUE(::CreateDirectoryW(NativePath(File(sub)).c_str(), nullptr));
    }
    const std::string b = Copy("new.avi", "b.avi");
    const std::string hidden = Copy("new.avi", "A.AVI");
    const std::string c = Copy("new.avi", "c.Avi");
    const std::string d = Copy("new.avi", "a-sub\\d.avi");
    const std::string e = Copy("new.avi", "B-sub\\e.avi");
    const std::string notes = Copy("new.avi", "notes.txt");
    SetAttributesOf(hidden, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);

    auto result = RunCli({FolderPath()});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err, "fourmend-cli: " + FolderPath() +
                              ": not a regular file, skipped (use -R for the AVI files in it)\n");

    const auto listed = RunCli({"/recursive", "--list", FolderPath()});
    EXPECT_EQ(listed.ExitCode, 0) << listed.Err;
    EXPECT_EQ(listed.Out, RunCli({"--list", "-R", FolderPath()}).Out);

    result = RunCli({"-v", "-R", FolderPath()});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    std::string expected;
    for (const auto& path : {hidden, b, c, d, e}) {
        expected += path + ": div3 -> DIV3\n";
    }
    EXPECT_EQ(result.Out, expected + "Before processing there were 0 'captured' files and 5 'new "
                                     "compressed' files.\n5 files were processed correctly.\n");
    for (const auto& path : {hidden, b, c, d, e}) {
        ExpectOnlyCodeChanged(path, "DIV3");
    }
    ExpectOnlyCodeChanged(notes, "div3");
    EXPECT_EQ(AttributesOf(hidden), DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
}

// A "/word" that is no option and names no file is a wrong command line, and nothing is touched;
// a file whose name begins with "/" is reached, by itself when it exists, and always after "--".
TEST_F(WindowsEndToEndTest, AnUnknownSwitchIsAUsageErrorNeverAFile) {
    const std::string b = Copy("new.avi", "b.avi");
    for (const auto& wrong : std::vector<std::vector<std::string>>{{"/x", b},
                                                                   {b, "/Lists"},
                                                                   {"/m"},
                                                                   {"/keep", b},
                                                                   {"/mode2", "captured", b},
                                                                   {"/k:yes", b},
                                                                   {"/m:other", b}}) {
        SCOPED_TRACE(::testing::PrintToString(wrong));
        const auto result = RunCli(wrong);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.starts_with("fourmend-cli: ")) << result.Err;
        EXPECT_TRUE(result.Err.ends_with("\nRun 'fourmend-cli --help' for more information.\n"))
            << result.Err;
    }
    EXPECT_EQ(RunCli({"/x", b}).Err,
              "fourmend-cli: /x is no option and names no file; a file whose name begins with / "
              "goes after --\n"
              "Run 'fourmend-cli --help' for more information.\n");
    ExpectOnlyCodeChanged(b, "div3");

    // A file made by the name "/name" itself, wherever the system puts it: in the root of the
    // current drive on Windows, in the root of the file system under Wine.
    const std::string name = "fourmend-root-" + std::to_string(::GetCurrentProcessId());
    const std::filesystem::path rooted = L"/" + std::filesystem::path(name).wstring();
    std::error_code made;
    std::filesystem::copy_file(NativePath(b), rooted, made);
    if (made) {
        GTEST_SKIP() << "cannot make " << rooted.string() << ": " << made.message();
    }
    const auto listed = RunCli({"--list", "/" + name});
    const auto afterDashes = RunCli({"--list", "--", "/" + name});
    std::filesystem::remove(rooted);
    const auto gone = RunCli({"--list", "/" + name});
    const auto goneAfterDashes = RunCli({"--list", "--", "/" + name});

    EXPECT_EQ(listed.ExitCode, 0) << listed.Err;
    EXPECT_EQ(listed.Out, "/" + name + ": div3, " + FormatOf("div3", false) + "\n");
    EXPECT_EQ(afterDashes.Out, listed.Out);
    EXPECT_EQ(gone.ExitCode, 2);
    EXPECT_EQ(goneAfterDashes.ExitCode, 3);
    EXPECT_EQ(goneAfterDashes.Out, "/" + name + ": cannot open: File not found\n");
}

// As in cmd.exe, where the program expands wildcards itself: a pattern stands for the names it
// matches, in the order of their names; one that matches nothing is taken as a name, which no
// file has.
TEST_F(WindowsEndToEndTest, WildcardsStandForTheNamesTheyMatch) {
    const std::string b = Copy("new.avi", "b.avi");
    const std::string a = Copy("captured.avi", "a.avi");
    Copy("captured.avi", "c.mpg");
    const std::string ab = Copy("new.avi", "ab.avi");

    auto result = RunCli({"--list", File("*.avi"), File("?.mpg"), File("none*.avi")});
    EXPECT_EQ(result.ExitCode, 3);
    const std::string silent = FormatOf("DIV3", false) + "\n";
    const std::string fresh = FormatOf("div3", false) + "\n";
    EXPECT_EQ(result.Out, a + ": DIV3, " + silent + ab + ": div3, " + fresh + b + ": div3, " +
                              fresh + File("c.mpg") + ": DIV3, " + silent + File("none*.avi") +
                              ": cannot open: File not found\nAll files share frame size, frame "
                              "rate, video compression and audio format.\n");

    // Failed files are named on standard error, and a pattern there is not found either.
    result = RunCli({File("none*.avi"), File("n?ne.avi")});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err, "fourmend-cli: " + File("none*.avi") +
                              ": cannot open: File not found\nfourmend-cli: " + File("n?ne.avi") +
                              ": cannot open: File not found\n");

    // After "--" the arguments are files, and are expanded too; an option's value is not.
    result = RunCli({"-m", "new-compressed", "--", File("a*.avi")});
    EXPECT_EQ(result.ExitCode, 0);
    ExpectOnlyCodeChanged(a, "div3");
    ExpectOnlyCodeChanged(ab, "div3");

    result = RunCli({"/?"});
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* part : {"Ctrl+Break (149)", "/files-from", "goes after --", "--list-encoding",
                             "  chcp 65001\n"}) {
        EXPECT_NE(result.Out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(result.Out.find("SIGHUP"), std::string::npos);
}

// A file another program holds open without sharing: the bare error number comes with the
// system's words for it.
TEST_F(WindowsEndToEndTest, AnErrorNumberComesWithTheSystemsWords) {
    const std::string held = Copy("new.avi", "held.avi");
    const HANDLE holder = ::CreateFileW(NativePath(held).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto result = RunCli({held});
    ::CloseHandle(holder);
    const std::string words = SystemErrorWords(ERROR_SHARING_VIOLATION);
    ASSERT_NE(words, "");
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err,
              "fourmend-cli: " + held + ": cannot open: I/O error 32 (" + words + ")\n");
}

} // namespace
} // namespace fourmend
