// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviFolder.h"
#include "ChildProcess.h"
#include "ShownBoxes.h"
#include "TestWatchdog.h"
#include "WideText.h"
#include "WindowQueries.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace fourmend {
namespace {

using namespace fourmend::testing;
using namespace std::chrono_literals;

// Explorer's "Open in Fourmend" on a set of files: the verb's command started once per file,
// `Apart` milliseconds after the one before.
struct TVerbStarts {
    int Count;
    DWORD Apart;

    friend std::ostream& operator<<(std::ostream& out, const TVerbStarts& starts) {
        return out << starts.Count << " starts " << starts.Apart << " ms apart";
    }
};

// The started programs, ended when the test is, whatever it found.
class TStartedPrograms {
public:
    TStartedPrograms() = default;
    TStartedPrograms(const TStartedPrograms&) = delete;
    TStartedPrograms& operator=(const TStartedPrograms&) = delete;
    ~TStartedPrograms() {
        for (const HANDLE process : Processes) {
            if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(process, 1);
                ::WaitForSingleObject(process, 5000);
            }
            ::CloseHandle(process);
        }
    }

    void Start(const std::string& file) {
        std::wstring line = L"\"" + WideShowingInvalid(FOURMEND_WINDOW_PATH) + L"\" \"" +
                            WideShowingInvalid(file) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        const DWORD error = StartProcess(line, false, 0, startup, started);
        ASSERT_EQ(error, 0u) << "cannot start fourmend.exe: Windows error " << error;
        ::CloseHandle(started.hThread);
        Processes.push_back(started.hProcess);
    }

    // The exit codes of the programs that have ended, for a failure's message.
    std::string ExitCodes() const {
        std::string codes;
        for (const HANDLE process : Processes) {
            DWORD code = 0;
            if (::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE) {
                codes += " " + std::to_string(code);
            }
        }
        return codes;
    }

    int Running() const {
        int running = 0;
        for (const HANDLE process : Processes) {
            running += ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT ? 1 : 0;
        }
        return running;
    }

private:
    std::vector<HANDLE> Processes;
};

class HandOverTest : public ::testing::TestWithParam<TVerbStarts> {};

// However many starts, and however close together, the files reach one window: every start but
// the first hands its file over and ends, and a run of that window rewrites every file.
TEST_P(HandOverTest, EveryStartsFileReachesOneWindow) {
    const TVerbStarts starts = GetParam();
    TAviFolder folder;
    std::vector<std::string> files;
    for (int i = 1; i <= starts.Count; ++i) {
        files.push_back(folder.Add("part " + std::to_string(i) + ".avi", "div3"));
    }
    TStartedPrograms programs;
    for (const std::string& file : files) {
        programs.Start(file);
        ::Sleep(starts.Apart);
    }
    {
        TWaitingFor waiting("every start but one to hand its file over and end");
        const auto started = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::duration> secondWindow;
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (!secondWindow && FourmendWindows().size() > 1) {
                    secondWindow = std::chrono::steady_clock::now() - started;
                }
                return programs.Running() <= 1;
            },
            40s))
            << "a second window showed after "
            << (secondWindow
                    ? std::chrono::duration_cast<std::chrono::milliseconds>(*secondWindow).count()
                    : -1)
            << " ms; " << programs.Running() << " programs still run, with "
            << FourmendWindows().size() << " windows; those that ended returned"
            << programs.ExitCodes();
    }
    ASSERT_EQ(programs.Running(), 1);
    // The program that collects shows its window once the files handed over until then have
    // joined its selection, which on a busy machine may be after the last program has ended.
    {
        TWaitingFor waiting("the collecting program to show its window");
        EXPECT_TRUE(WaitUntil([] { return !FourmendWindows().empty(); }));
    }
    const std::vector<HWND> windows = FourmendWindows();
    ASSERT_EQ(windows.size(), 1u);
    const HWND window = windows.front();
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    const HWND runButton = ChildrenOf(window).at(1);
    {
        // Every file handed over has reached the window's queue once its program has ended.
        TWaitingFor waiting("the window to note the dates of the files handed over");
        const auto idle = [&] {
            return ::IsWindowEnabled(window) && ::IsWindowEnabled(runButton) &&
                   TextOf(window) == L"Fourmend";
        };
        ASSERT_TRUE(WaitUntil(idle));
        ::Sleep(300);
        ASSERT_TRUE(WaitUntil(idle));
    }
    TWaitingFor reporting("the report box after a click on the run button");
    Click(runButton);
    const HWND box = WaitForBox(processId, window);
    ASSERT_NE(box, nullptr) << "no report box showed";
    const TShownReport report = ReadAndCloseReport(box);
    EXPECT_NE(report.Report.find(L"\r\n" + std::to_wstring(starts.Count) +
                                 L" files were processed correctly."),
              std::wstring::npos)
        << "the report: " << Utf8FromWide(report.Report)
        << "\nthe details: " << Utf8FromWide(report.Details.substr(0, 300));
    for (const std::string& file : files) {
        EXPECT_EQ(TAviFolder::CodeOf(file), "DIV3") << file;
    }
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return programs.Running() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(VerbStarts, HandOverTest,
                         ::testing::Values(TVerbStarts{20, 0}, TVerbStarts{20, 20},
                                           TVerbStarts{20, 100}, TVerbStarts{100, 0},
                                           TVerbStarts{100, 20}, TVerbStarts{100, 100}));

} // namespace
} // namespace fourmend
