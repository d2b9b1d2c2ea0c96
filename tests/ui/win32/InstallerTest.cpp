// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviFolder.h"
#include "ChildProcess.h"
#include "ProgramInfo.h"
#include "ShownBoxes.h"
#include "TestWatchdog.h"
#include "WideText.h"
#include "WindowQueries.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {
namespace {

using namespace fourmend::testing;

const std::wstring Classes = L"Software\\Classes\\";
const std::wstring UninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fourmend";
const std::wstring ApplicationKey = Classes + L"Applications\\fourmend.exe";
const std::wstring OpenWithKey = Classes + L".avi\\OpenWithList\\fourmend.exe";
const std::wstring VerbKey = Classes + L"SystemFileAssociations\\.avi\\shell\\Fourmend";
const std::wstring FolderVerbKey = Classes + L"Directory\\shell\\Fourmend";

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    ::SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::wstring result = path;
    ::CoTaskMemFree(path);
    return result;
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool KeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    ::RegCloseKey(opened);
    return true;
}

std::optional<std::wstring> StringValue(const std::wstring& key, const wchar_t* name) {
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr,
                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring value(size / sizeof(wchar_t), L'\0');
    ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value.data(),
                   &size);
    value.resize(value.find(L'\0'));
    return value;
}

// The program a shortcut starts, or nothing when there is no such shortcut.
std::optional<std::wstring> ShortcutTarget(const std::wstring& shortcut) {
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&link)))) {
        return std::nullopt;
    }
    std::optional<std::wstring> target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) {
            target = path;
        }
        file->Release();
    }
    link->Release();
    return target;
}

// Starts a program (or a shortcut) as the shell does and waits for it to end; its exit code.
// The shell is told to show no box of its own (a missing file would otherwise wait for a click
// on a display nobody sees), and a program that does not end in time is ended and reported.
DWORD RunToEnd(const std::wstring& file, const std::wstring& parameters) {
    const std::string what = Utf8FromWide(file) + " " + Utf8FromWide(parameters);
    TWaitingFor waiting(what + " to end");
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.lpFile = file.c_str();
    run.lpParameters = parameters.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&run) || run.hProcess == nullptr) {
        ADD_FAILURE() << "cannot start " << what << ": error " << ::GetLastError();
        return static_cast<DWORD>(-1);
    }
    DWORD code = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(run.hProcess, 30000) == WAIT_OBJECT_0) {
        ::GetExitCodeProcess(run.hProcess, &code);
    } else {
        ADD_FAILURE() << what << " did not end within 30 seconds; ended it";
        ::TerminateProcess(run.hProcess, code);
    }
    ::CloseHandle(run.hProcess);
    return code;
}

std::wstring Quoted(const std::string& path) {
    return L"\"" + WideShowingInvalid(path) + L"\"";
}

// Ends every Fourmend window still open: asked to close first, ended if it does not.
void CloseFourmendWindows() {
    for (const HWND window : FourmendWindows()) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (WaitUntil([] { return FourmendWindows().empty(); }, std::chrono::seconds(5))) {
        return;
    }
    for (const HWND window : FourmendWindows()) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        if (const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, processId)) {
            ::TerminateProcess(process, 1);
            ::CloseHandle(process);
        }
    }
    WaitUntil([] { return FourmendWindows().empty(); }, std::chrono::seconds(5));
}

// Removes a folder and everything in it, read-only files included.
void RemoveFolder(const std::wstring& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(folder, ignored);
}

// The state every test starts from: no Fourmend window, no installation. A run that failed
// half-way may have left both; its installation is taken away by its own uninstaller, and what
// that cannot reach (a folder without one, stray keys) by hand.
void RemoveWhatAnEarlierRunLeft() {
    CloseFourmendWindows();
    if (const auto uninstaller = StringValue(UninstallKey, L"UninstallString")) {
        std::printf("An earlier run left Fourmend installed; uninstalling it first.\n");
        std::wstring program = *uninstaller;
        if (program.size() >= 2 && program.front() == L'"' && program.back() == L'"') {
            program = program.substr(1, program.size() - 2);
        }
        if (Exists(program)) {
            RunToEnd(program, L"/S");
            TWaitingFor waiting("the earlier installation's uninstaller to finish");
            WaitUntil([] { return !KeyExists(UninstallKey); });
        }
    }
    for (const std::wstring& key :
         {UninstallKey, ApplicationKey, OpenWithKey, VerbKey, FolderVerbKey}) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }
    for (const std::wstring& folder :
         {KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Fourmend",
          KnownFolder(FOLDERID_LocalAppData) + L"\\Fourmend Pr\u00fcfung",
          KnownFolder(FOLDERID_LocalAppData) + L"\\Programme f\u00fcr Pr\u00fcfung",
          KnownFolder(FOLDERID_LocalAppData) + L"\\Apps f\u00fcr Pr\u00fcfung",
          KnownFolder(FOLDERID_LocalAppData) + L"\\Someone else's"}) {
        RemoveFolder(folder);
    }
    for (const std::wstring& shortcut : {KnownFolder(FOLDERID_Programs) + L"\\Fourmend.lnk",
                                         KnownFolder(FOLDERID_SendTo) + L"\\Fourmend.lnk"}) {
        ::DeleteFileW(shortcut.c_str());
    }
}

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        RemoveWhatAnEarlierRunLeft();
    }
    void TearDown() override {
        CloseFourmendWindows();
        ::CoUninitialize();
    }
};

// The setup installed silently for the current user, and then again over itself, as a newer
// version is; the program started from Send To and from the context menu with two files, and with
// folders, as Explorer starts it; and the silent uninstall, in a prefix that had no Fourmend
// before.
TEST_F(InstallerTest, InstallsRegistersOpensSeveralFilesInOneWindowAndUninstallsEverything) {
    ASSERT_FALSE(KeyExists(UninstallKey)) << "Fourmend is installed already";
    const std::wstring folder = KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Fourmend";
    const std::wstring program = folder + L"\\fourmend.exe";
    const std::wstring startMenu = KnownFolder(FOLDERID_Programs) + L"\\Fourmend.lnk";
    const std::wstring sendTo = KnownFolder(FOLDERID_SendTo) + L"\\Fourmend.lnk";
    const std::optional<std::wstring> aviDefault = StringValue(Classes + L".avi", nullptr);

    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);
    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);

    for (const wchar_t* file :
         {L"fourmend.exe", L"fourmend-cli.exe", L"ReadMe.txt", L"Uninstall.exe"}) {
        EXPECT_TRUE(Exists(folder + L"\\" + file)) << Utf8FromWide(file);
    }
    EXPECT_EQ(ShortcutTarget(startMenu), program);
    EXPECT_EQ(ShortcutTarget(sendTo), program);
    const std::wstring command = L"\"" + program + L"\" \"%1\"";
    struct TValue {
        std::wstring Key;
        const wchar_t* Name;
        std::wstring Expected;
    };
    const std::vector<TValue> values = {
        {UninstallKey, L"DisplayName", L"Fourmend"},
        {UninstallKey, L"DisplayVersion", *WideFromUtf8(ProgramVersion)},
        {UninstallKey, L"Publisher", L"The Fourmend authors"},
        {UninstallKey, L"DisplayIcon", program + L",0"},
        {UninstallKey, L"InstallLocation", folder},
        {UninstallKey, L"UninstallString", L"\"" + folder + L"\\Uninstall.exe\""},
        {ApplicationKey, L"FriendlyAppName", L"Fourmend"},
        {ApplicationKey + L"\\SupportedTypes", L".avi", L""},
        {ApplicationKey + L"\\shell\\open\\command", nullptr, command},
        {OpenWithKey, nullptr, L""},
        {VerbKey, nullptr, L"Open in Fourmend"},
        {VerbKey, L"MultiSelectModel", L"Player"},
        {VerbKey + L"\\command", nullptr, command},
        {FolderVerbKey, nullptr, L"Open in Fourmend"},
        {FolderVerbKey, L"MultiSelectModel", L"Player"},
        {FolderVerbKey + L"\\command", nullptr, command},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(Utf8FromWide(value.Key) + " " + Utf8FromWide(value.Name ? value.Name : L"@"));
        EXPECT_EQ(StringValue(value.Key, value.Name), value.Expected);
    }
    DWORD size = 0;
    DWORD sizeBytes = sizeof size;
    EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, UninstallKey.c_str(), L"EstimatedSize",
                             RRF_RT_REG_DWORD, nullptr, &size, &sizeBytes),
              ERROR_SUCCESS);
    EXPECT_GT(size, 100u) << "kilobytes";
    EXPECT_EQ(StringValue(Classes + L".avi", nullptr), aviDefault)
        << "the default program of .avi files changed";

    // Explorer starts the target of a Send To shortcut once, with all the files sent on its
    // command line; a context-menu verb's command once for each file or folder, at the same
    // moment. Either way: one window, with both files as its selection, a folder standing for
    // the AVI files in it.
    enum TWay { SentFiles, FileVerb, SentFolder, FolderVerb };
    for (const TWay way : {SentFiles, FileVerb, SentFolder, FolderVerb}) {
        const bool sent = way == SentFiles || way == SentFolder;
        SCOPED_TRACE(way == SentFiles    ? "files sent to"
                     : way == FileVerb   ? "the context menu of files"
                     : way == SentFolder ? "a folder sent to"
                                         : "the context menu of two folders");
        TAviFolder files;
        for (const char* subfolder : {"\\one", "\\two"}) {
            std::filesystem::create_directories(*WideFromUtf8(files.Path() + subfolder));
        }
        const std::string a = files.Add("one\\a.avi", "div3");
        const std::string b = files.Add("two\\b.avi", "div3");
        const std::vector<std::string> items =
            way == SentFolder ? std::vector<std::string>{files.Path()}
            : way == FolderVerb
                ? std::vector<std::string>{files.Path() + "\\one", files.Path() + "\\two"}
                : std::vector<std::string>{a, b};
        if (sent) {
            SHELLEXECUTEINFOW run{};
            run.cbSize = sizeof run;
            run.fMask = SEE_MASK_NOASYNC;
            std::wstring parameters;
            for (const std::string& item : items) {
                parameters += (parameters.empty() ? L"" : L" ") + Quoted(item);
            }
            run.lpFile = sendTo.c_str();
            run.lpParameters = parameters.c_str();
            run.nShow = SW_SHOWNORMAL;
            ASSERT_TRUE(::ShellExecuteExW(&run));
        } else {
            const std::wstring verb = way == FolderVerb ? FolderVerbKey : VerbKey;
            for (const std::string& item : items) {
                std::wstring line = *StringValue(verb + L"\\command", nullptr);
                line.replace(line.find(L"%1"), 2, WideShowingInvalid(item));
                STARTUPINFOW startup{};
                startup.cb = sizeof startup;
                PROCESS_INFORMATION started{};
                ASSERT_EQ(StartProcess(line, false, 0, startup, started), 0u);
                ::CloseHandle(started.hThread);
                ::CloseHandle(started.hProcess);
            }
        }
        TWaitingFor waiting("Fourmend's window with the files handed over");
        ASSERT_TRUE(WaitUntil([] { return !FourmendWindows().empty(); }))
            << "no Fourmend window showed";
        // Long enough for a second window to show, were there one.
        ::Sleep(3000);
        const std::vector<HWND> windows = FourmendWindows();
        ASSERT_EQ(windows.size(), 1u);
        DWORD processId = 0;
        ::GetWindowThreadProcessId(windows.front(), &processId);
        const std::vector<HWND> controls = ChildrenOf(windows.front());
        ASSERT_GE(controls.size(), 2u);
        TWaitingFor reporting("the report box after a click on the window's second button");
        Click(controls[1]);
        const HWND box = WaitForBox(processId, windows.front());
        ASSERT_NE(box, nullptr) << "no report box showed";
        const TShownReport report = ReadAndCloseReport(box);
        EXPECT_NE(report.Report.find(L"2 files were processed correctly."), std::wstring::npos)
            << Utf8FromWide(report.Report);
        EXPECT_EQ(TAviFolder::CodeOf(a), "DIV3");
        EXPECT_EQ(TAviFolder::CodeOf(b), "DIV3");
        ::PostMessageW(windows.front(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([] { return FourmendWindows().empty(); }));
    }

    // The uninstaller copies itself away and ends at once; the copy does the work, and removes
    // its own registration last, after the program's folder.
    ASSERT_EQ(RunToEnd(folder + L"\\Uninstall.exe", L"/S"), 0u);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(folder) && !KeyExists(UninstallKey); }))
        << "the program's folder or its registration is left";
    for (const auto& path : {startMenu, sendTo}) {
        EXPECT_FALSE(Exists(path)) << Utf8FromWide(path);
    }
    for (const auto& key :
         {UninstallKey, ApplicationKey, OpenWithKey, VerbKey, Classes + L"SystemFileAssociations",
          FolderVerbKey, Classes + L"Directory"}) {
        EXPECT_FALSE(KeyExists(key)) << Utf8FromWide(key);
    }
    EXPECT_EQ(StringValue(Classes + L".avi", nullptr), aviDefault);
}

std::string Contents(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const std::wstring& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path), std::ios::binary) << contents;
}

// The uninstaller run in place, as the setup runs an old installation's: its exit code tells
// what it did, where the uninstaller started as usual copies itself away and ends at once with 0.
// It cannot remove itself then; the test removes it and the folder, if that is empty.
DWORD UninstallInPlace(const std::wstring& folder) {
    const DWORD code = RunToEnd(folder + L"\\Uninstall.exe", L"/S _?=" + folder);
    if (code == 0) {
        ::DeleteFileW((folder + L"\\Uninstall.exe").c_str());
        ::RemoveDirectoryW(folder.c_str());
    }
    return code;
}

const std::string UsersReadMe = "My own notes, not Fourmend's.\r\n";

// A folder chosen for the setup (with /D=, as Browse... picks Documents) that holds the user's
// own ReadMe.txt gets a Fourmend folder of its own, with a space and a letter outside ASCII in the
// path; a setup run over it updates it where it is; and the uninstaller leaves the user's file.
TEST_F(InstallerTest, AChosenFolderGetsAFolderOfItsOwnAndTheUsersFilesStay) {
    ASSERT_FALSE(KeyExists(UninstallKey)) << "Fourmend is installed already";
    const std::wstring usual = KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Fourmend";
    const std::wstring chosen =
        KnownFolder(FOLDERID_LocalAppData) + L"\\Programme f\u00fcr Pr\u00fcfung";
    const std::wstring folder = chosen + L"\\Fourmend";
    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);
    Write(chosen + L"\\ReadMe.txt", UsersReadMe);

    ASSERT_EQ(RunToEnd(setup, L"/S /D=" + chosen), 0u);
    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    for (const wchar_t* file : {L"fourmend.exe", L"ReadMe.txt", L"Uninstall.exe"}) {
        EXPECT_TRUE(Exists(folder + L"\\" + file)) << Utf8FromWide(file);
    }
    EXPECT_FALSE(Exists(usual));
    EXPECT_EQ(StringValue(UninstallKey, L"InstallLocation"), folder);
    EXPECT_EQ(Contents(chosen + L"\\ReadMe.txt"), UsersReadMe);

    ASSERT_EQ(UninstallInPlace(folder), 0u);
    EXPECT_FALSE(Exists(folder)) << "the installation's folder is left";
    EXPECT_FALSE(KeyExists(UninstallKey));
    EXPECT_EQ(Contents(chosen + L"\\ReadMe.txt"), UsersReadMe);
}

// The folders the setup made on the way to the one chosen go with the uninstall once empty, after
// an update in place too; a folder that was there before stays, empty or not.
TEST_F(InstallerTest, TheUninstallRemovesTheEmptyFoldersTheSetupMadeAndNoOther) {
    const std::wstring apps = KnownFolder(FOLDERID_LocalAppData) + L"\\Apps f\u00fcr Pr\u00fcfung";
    const std::wstring tools = apps + L"\\Tools";
    const std::wstring folder = tools + L"\\Fourmend";
    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);
    struct TCase {
        const char* What;
        bool AppsThereBefore;
    };
    for (const TCase& c : {TCase{"both parents made by the setup", false},
                           TCase{"an empty parent that was there before", true}}) {
        SCOPED_TRACE(c.What);
        RemoveFolder(apps);
        if (c.AppsThereBefore) {
            std::filesystem::create_directories(apps);
        }
        ASSERT_EQ(RunToEnd(setup, L"/S /D=" + tools), 0u);
        ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
        ASSERT_TRUE(Exists(folder + L"\\fourmend.exe"));

        // The uninstaller copies itself away and ends at once; the copy does the work.
        ASSERT_EQ(RunToEnd(folder + L"\\Uninstall.exe", L"/S"), 0u);
        EXPECT_TRUE(WaitUntil([&] { return !KeyExists(UninstallKey) && !Exists(tools); }))
            << "the folders the setup made are left";
        EXPECT_EQ(Exists(apps), c.AppsThereBefore);
    }
    RemoveFolder(apps);
}

// A folder that already ends in \Fourmend but holds someone else's files, and a file of that name
// in the folder chosen, are refused with an exit code of their own, and nothing is installed.
TEST_F(InstallerTest, AFolderOfOtherFilesIsRefused) {
    const std::wstring owner = KnownFolder(FOLDERID_LocalAppData) + L"\\Someone else's";
    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);
    struct TCase {
        const char* What;
        std::wstring Chosen;
        std::wstring UsersFile;
        DWORD ExitCode;
    };
    const std::vector<TCase> cases = {
        {"a folder of other files", owner + L"\\Fourmend", owner + L"\\Fourmend\\ReadMe.txt", 145},
        {"a file where the folder would be", owner, owner + L"\\Fourmend", 267},
    };
    for (const TCase& refused : cases) {
        SCOPED_TRACE(refused.What);
        RemoveFolder(owner);
        Write(refused.UsersFile, UsersReadMe);
        EXPECT_EQ(RunToEnd(setup, L"/S /D=" + refused.Chosen), refused.ExitCode);
        EXPECT_FALSE(KeyExists(UninstallKey));
        EXPECT_FALSE(Exists(owner + L"\\Fourmend\\Fourmend"));
        EXPECT_FALSE(Exists(owner + L"\\Fourmend\\fourmend.exe"));
        EXPECT_EQ(Contents(refused.UsersFile), UsersReadMe);
    }
    RemoveFolder(owner);
}

// The visible control with the identifier given anywhere in a window, or nothing.
HWND ControlWithId(HWND window, int id) {
    for (const HWND child : ChildrenOf(window)) {
        if (::GetDlgCtrlID(child) == id && ::IsWindowVisible(child)) {
            return child;
        }
        if (const HWND inner = ControlWithId(child, id)) {
            return inner;
        }
    }
    return nullptr;
}

// The visible control whose text holds the words given anywhere in a window, or nothing.
HWND ControlWithText(HWND window, const std::wstring& words) {
    for (const HWND child : ChildrenOf(window)) {
        if (TextOf(child).find(words) != std::wstring::npos && ::IsWindowVisible(child)) {
            return child;
        }
        if (const HWND inner = ControlWithText(child, words)) {
            return inner;
        }
    }
    return nullptr;
}

// The setup's window, started without /S: its pages driven as a user clicks through them.
class TSetupWindow {
public:
    explicit TSetupWindow(const std::wstring& setup) {
        SHELLEXECUTEINFOW run{};
        run.cbSize = sizeof run;
        run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        run.lpFile = setup.c_str();
        run.nShow = SW_SHOWNORMAL;
        if (!::ShellExecuteExW(&run) || run.hProcess == nullptr) {
            ADD_FAILURE() << "cannot start the setup: error " << ::GetLastError();
            return;
        }
        Process = run.hProcess;
        ProcessId = ::GetProcessId(Process);
        TWaitingFor waiting("the setup's window");
        WaitUntil([this] { return (Window = FindWindow()) != nullptr; });
    }
    TSetupWindow(const TSetupWindow&) = delete;
    TSetupWindow& operator=(const TSetupWindow&) = delete;
    ~TSetupWindow() {
        if (Process != nullptr) {
            if (::WaitForSingleObject(Process, 5000) != WAIT_OBJECT_0) {
                ::TerminateProcess(Process, 1);
            }
            ::CloseHandle(Process);
        }
    }

    HWND Window = nullptr;
    DWORD ProcessId = 0;
    HANDLE Process = nullptr;

    // The control of the page shown, once it shows.
    HWND WaitForControl(int id, const std::string& what) const {
        TWaitingFor waiting(what);
        HWND control = nullptr;
        WaitUntil([&] { return (control = ControlWithId(Window, id)) != nullptr; });
        return control;
    }

private:
    HWND FindWindow() const {
        struct TSearch {
            DWORD ProcessId;
            HWND Found;
        } search{ProcessId, nullptr};
        ::EnumWindows(
            [](HWND window, LPARAM found) {
                auto& wanted = *reinterpret_cast<TSearch*>(found);
                DWORD processId = 0;
                ::GetWindowThreadProcessId(window, &processId);
                if (processId == wanted.ProcessId && ::IsWindowVisible(window) &&
                    ControlWithId(window, IDOK) != nullptr) {
                    wanted.Found = window;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }
};

// On the directory page, a folder typed in gets \Fourmend appended, and a folder of someone
// else's files is refused with a box that says why, the page staying for another choice.
TEST_F(InstallerTest, TheDirectoryPageGivesAFolderOneOfItsOwnAndRefusesAForeignOne) {
    const std::wstring chosen =
        KnownFolder(FOLDERID_LocalAppData) + L"\\Programme f\u00fcr Pr\u00fcfung";
    const std::wstring foreign = KnownFolder(FOLDERID_LocalAppData) + L"\\Someone else's\\Fourmend";
    Write(chosen + L"\\ReadMe.txt", UsersReadMe);
    Write(foreign + L"\\ReadMe.txt", UsersReadMe);
    constexpr int Next = IDOK;
    constexpr int Folder = 1019;

    TSetupWindow setup(*WideFromUtf8(FOURMEND_SETUP_PATH));
    ASSERT_NE(setup.Window, nullptr) << "no setup window showed";
    constexpr int Licence = 1000;
    Click(setup.WaitForControl(Next, "the welcome page"));
    setup.WaitForControl(Licence, "the licence page");
    Click(ControlWithId(setup.Window, Next));
    const HWND folder = setup.WaitForControl(Folder, "the directory page");
    ASSERT_NE(folder, nullptr);

    ::SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(foreign.c_str()));
    Click(ControlWithId(setup.Window, Next));
    {
        TWaitingFor waiting("the box that refuses the folder");
        const HWND box = WaitForBox(setup.ProcessId, setup.Window);
        ASSERT_NE(box, nullptr) << "no box refused the folder";
        const TShownMessage refusal = ReadAndCloseMessage(box);
        EXPECT_NE(refusal.Text.find(L"holds other files and no Fourmend installation"),
                  std::wstring::npos)
            << Utf8FromWide(refusal.Text);
    }
    EXPECT_EQ(ControlWithId(setup.Window, Folder), folder) << "the directory page was left";
    EXPECT_FALSE(KeyExists(UninstallKey));

    ::SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
    Click(ControlWithId(setup.Window, Next));
    {
        TWaitingFor waiting("the installation into the folder typed in");
        EXPECT_TRUE(WaitUntil([] { return KeyExists(UninstallKey); }));
    }
    // The finish page, told to start no window, which would keep the uninstaller waiting. The
    // progress page before it shows no counts of files and folders of NSIS's own, in English.
    const HWND finish = ControlWithId(setup.Window, Next);
    bool countsShown = false;
    {
        TWaitingFor waiting("the finish page");
        ASSERT_TRUE(WaitUntil([&] {
            countsShown = countsShown || ControlWithText(setup.Window, L"Folders:") != nullptr;
            return TextOf(finish) == L"&Finish";
        }));
    }
    EXPECT_FALSE(countsShown) << "the progress page showed the installation's size and counts";
    const HWND run = ControlWithText(setup.Window, L"Run Fourmend");
    ASSERT_NE(run, nullptr);
    ::SendMessageW(run, BM_SETCHECK, BST_UNCHECKED, 0);
    Click(finish);
    EXPECT_EQ(StringValue(UninstallKey, L"InstallLocation"), chosen + L"\\Fourmend");
    EXPECT_TRUE(Exists(chosen + L"\\Fourmend\\fourmend.exe"));
    EXPECT_EQ(Contents(chosen + L"\\ReadMe.txt"), UsersReadMe);
    EXPECT_EQ(Contents(foreign + L"\\ReadMe.txt"), UsersReadMe);
    EXPECT_FALSE(Exists(foreign + L"\\Uninstall.exe"));
    {
        TWaitingFor waiting("the setup to end");
        EXPECT_EQ(::WaitForSingleObject(setup.Process, 10000), WAIT_OBJECT_0);
    }
    EXPECT_EQ(UninstallInPlace(chosen + L"\\Fourmend"), 0u);
    EXPECT_EQ(Contents(chosen + L"\\ReadMe.txt"), UsersReadMe);
}

// A Fourmend program started and kept running: ended when the test is done with it.
class TRunningProgram {
public:
    // The program with the arguments given; its standard input is a pipe that the program waits
    // on until the object ends.
    explicit TRunningProgram(const std::wstring& commandLine) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE reading = nullptr;
        ::CreatePipe(&reading, &Input, &inherited, 0);
        ::SetHandleInformation(Input, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = reading;
        std::wstring line = commandLine;
        PROCESS_INFORMATION started{};
        if (const DWORD error = StartProcess(line, true, CREATE_NO_WINDOW, startup, started);
            error == 0) {
            ::CloseHandle(started.hThread);
            Process = started.hProcess;
        } else {
            ADD_FAILURE() << "cannot start " << Utf8FromWide(commandLine) << ": error " << error;
        }
        ::CloseHandle(reading);
    }
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;
    ~TRunningProgram() { End(); }

    // Ends the program: its windows are closed, its input ends, and what still runs is ended.
    void End() {
        CloseFourmendWindows();
        if (Input != nullptr) {
            ::CloseHandle(Input);
            Input = nullptr;
        }
        if (Process != nullptr) {
            if (::WaitForSingleObject(Process, 5000) != WAIT_OBJECT_0) {
                ::TerminateProcess(Process, 1);
                ::WaitForSingleObject(Process, 5000);
            }
            ::CloseHandle(Process);
            Process = nullptr;
        }
    }

    // Whether the program runs and has made its running mark.
    bool RunsMarked() const {
        TWaitingFor waiting("the program's running mark");
        return WaitUntil([this] {
                   const HANDLE mark = ::OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Fourmend.Running");
                   if (mark != nullptr) {
                       ::CloseHandle(mark);
                   }
                   return mark != nullptr || Process == nullptr ||
                          ::WaitForSingleObject(Process, 0) != WAIT_TIMEOUT;
               }) &&
               Process != nullptr && ::WaitForSingleObject(Process, 0) == WAIT_TIMEOUT;
    }

private:
    HANDLE Process = nullptr;
    HANDLE Input = nullptr;
};

// While a Fourmend program runs, a silent update and a silent uninstall end with exit code 32
// and change nothing; once it is closed, both work. The installed window keeps its own files
// in use; a window or a command line started from another folder holds only the running mark.
TEST_F(InstallerTest, NeitherSetupNorUninstallerChangesAnythingWhileFourmendRuns) {
    const std::wstring folder = KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Fourmend";
    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);
    const std::wstring elsewhere = *WideFromUtf8(FOURMEND_WINDOW_PATH);
    const std::wstring cliElsewhere = *WideFromUtf8(FOURMEND_CLI_PATH);
    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    const std::string installedReadMe = Contents(folder + L"\\ReadMe.txt");
    ASSERT_FALSE(installedReadMe.empty());
    // Whatever the setup installs, it installs anew: a file changed since shows whether it did.
    const std::string changed = "Changed since the setup ran.";
    Write(folder + L"\\ReadMe.txt", changed);

    struct TCase {
        const char* What;
        std::wstring CommandLine;
    };
    const std::vector<TCase> cases = {
        {"the installed window", L"\"" + folder + L"\\fourmend.exe\""},
        {"a window from elsewhere", L"\"" + elsewhere + L"\""},
        {"a command line from elsewhere", L"\"" + cliElsewhere + L"\" --files-from -"},
    };
    for (const TCase& running : cases) {
        SCOPED_TRACE(running.What);
        TRunningProgram program(running.CommandLine);
        ASSERT_TRUE(program.RunsMarked());
        EXPECT_EQ(RunToEnd(setup, L"/S"), 32u);
        EXPECT_EQ(UninstallInPlace(folder), 32u);
        EXPECT_EQ(Contents(folder + L"\\ReadMe.txt"), changed);
        EXPECT_TRUE(Exists(folder + L"\\fourmend.exe"));
        EXPECT_TRUE(Exists(folder + L"\\Uninstall.exe"));
        EXPECT_EQ(StringValue(UninstallKey, L"InstallLocation"), folder);
    }

    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    EXPECT_EQ(Contents(folder + L"\\ReadMe.txt"), installedReadMe);
    EXPECT_EQ(UninstallInPlace(folder), 0u);
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(KeyExists(UninstallKey));
}

// Installed again into another folder, Fourmend is moved: the first folder's installation is
// removed by its own uninstaller, and the one entry in Apps & features and the shortcuts name the
// new folder.
TEST_F(InstallerTest, InstallingIntoAnotherFolderRemovesTheFirstInstallation) {
    const std::wstring first = KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Fourmend";
    const std::wstring second =
        KnownFolder(FOLDERID_LocalAppData) + L"\\Programme f\u00fcr Pr\u00fcfung\\Fourmend";
    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);

    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    ASSERT_TRUE(Exists(first + L"\\fourmend.exe"));
    ASSERT_EQ(RunToEnd(setup, L"/S /D=" + second), 0u);
    EXPECT_FALSE(Exists(first)) << "the first installation's folder is left";
    EXPECT_TRUE(Exists(second + L"\\fourmend.exe"));
    EXPECT_EQ(StringValue(UninstallKey, L"InstallLocation"), second);
    EXPECT_EQ(StringValue(UninstallKey, L"UninstallString"), L"\"" + second + L"\\Uninstall.exe\"");
    EXPECT_EQ(ShortcutTarget(KnownFolder(FOLDERID_Programs) + L"\\Fourmend.lnk"),
              second + L"\\fourmend.exe");

    ASSERT_EQ(UninstallInPlace(second), 0u);
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(KeyExists(UninstallKey));
}

// The setup in the language the test runs in (FOURMEND_TEST_LANGUAGE; none: English), which it
// takes from the Windows display language without asking: its pages, NSIS's own words and the
// setup's, and the text of the Explorer verbs it writes, on AVI files and on folders.
TEST_F(InstallerTest, ShowsItsPagesAndWritesTheVerbInTheUsersLanguage) {
    struct TLanguage {
        std::string Name;
        const wchar_t* Welcome;
        const wchar_t* Next;
        const wchar_t* Verb;
    };
    const TLanguage languages[] = {
        {"", L"Setup will guide you through the installation of Fourmend", L"&Next >",
         L"Open in Fourmend"},
        {"de", L"Dieser Assistent f\u00fchrt Sie durch die Installation von Fourmend", L"&Weiter >",
         L"In Fourmend \u00f6ffnen"},
        {"fr", L"Cet assistant va vous guider tout au long de l'installation de Fourmend",
         L"&Suivant >", L"Ouvrir dans Fourmend"},
    };
    const char* asked = std::getenv("FOURMEND_TEST_LANGUAGE");
    const auto language =
        std::find_if(std::begin(languages), std::end(languages),
                     [&](const TLanguage& l) { return l.Name == (asked == nullptr ? "" : asked); });
    ASSERT_NE(language, std::end(languages)) << "no words known for the language " << asked;
    const std::wstring setup = *WideFromUtf8(FOURMEND_SETUP_PATH);
    {
        TSetupWindow window(setup);
        ASSERT_NE(window.Window, nullptr) << "no setup window showed";
        EXPECT_EQ(TextOf(window.WaitForControl(IDOK, "the welcome page")), language->Next);
        EXPECT_NE(ControlWithText(window.Window, language->Welcome), nullptr)
            << "the welcome page is not in the language";
        // Cancel, and Yes in the box that asks whether to quit.
        Click(ControlWithId(window.Window, IDCANCEL));
        TWaitingFor waiting("the box that asks whether to quit the setup");
        const HWND box = WaitForBox(window.ProcessId, window.Window);
        ASSERT_NE(box, nullptr);
        Click(::GetDlgItem(box, IDYES));
    }
    ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    EXPECT_EQ(StringValue(VerbKey, nullptr), language->Verb);
    EXPECT_EQ(StringValue(FolderVerbKey, nullptr), language->Verb);
    EXPECT_EQ(UninstallInPlace(KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Fourmend"), 0u);
}

} // namespace
} // namespace fourmend
