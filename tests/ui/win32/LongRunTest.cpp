// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviFolder.h"
#include "Resources.h"
#include "SelectionHandOver.h"
#include "ShownBoxes.h"
#include "SlowedFileServices.h"
#include "Unit1.h"
#include "WideText.h"
#include "WindowQueries.h"
#include "WindowsFileServices.h"

#include <windows.h>

#include <chrono>
#include <commctrl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;
using namespace std::chrono_literals;

// What the test saw of a run from another thread, as a user or the desktop would.
struct TSeenDuringRun {
    // Whether every "are you alive" message to the window came back within a second.
    bool AlwaysAnswered = true;
    int Asked = 0;
    std::wstring Count;
    std::wstring Name;
    bool BarShown = false;
    TShownReport Report;
};

// Asks the window what the desktop asks to tell a hung window, and says whether the answer came
// within a second.
bool AnswersWithinASecond(HWND window) {
    const auto start = std::chrono::steady_clock::now();
    DWORD_PTR result = 0;
    const bool answered =
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
    return answered && std::chrono::steady_clock::now() - start < 1s;
}

class LongRunTest : public ::testing::Test {
protected:
    LongRunTest() : Slowed(Real), Form1(::GetModuleHandleW(nullptr), Slowed, English) {
        for (int i = 1; i <= FileCount; ++i) {
            Paths.push_back(Files.Add("part " + std::to_string(i) + ".avi", "div3"));
        }
        Form1.Show(SW_SHOWNORMAL);
        // One file after another, so that the write held is the k-th file's.
        Form1.SetJobs(1);
        Form1.ConfirmSelection(Paths);
    }

    // Takes back the request to end the program that closing the window leaves in the queue.
    struct TQuitRequestDrain {
        ~TQuitRequestDrain() {
            MSG quit;
            ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
    };

    static constexpr int FileCount = 12;
    TAviFolder Files;
    std::vector<std::string> Paths;
    TQuitRequestDrain QuitRequestDrain;
    TWindowsFileServices Real;
    TSlowedFileServices Slowed;
    TForm1 Form1;
};

// Each file takes some 100 ms: the progress box shows, the window answers all through the run,
// and Cancel, pressed while the tenth file's write is held, stops the run once that file is done.
TEST_F(LongRunTest, TheWindowAnswersDuringALongRunAndCancelStopsIt) {
    Slowed.Pause = 15ms;
    Slowed.HoldWrite(10);
    TSeenDuringRun seen;
    std::thread user([&] {
        const DWORD process = ::GetCurrentProcessId();
        const HWND box = WaitForBox(process, Form1.Handle());
        ASSERT_NE(box, nullptr);
        WaitUntil([&] {
            seen.AlwaysAnswered = AnswersWithinASecond(Form1.Handle()) && seen.AlwaysAnswered;
            ++seen.Asked;
            return Slowed.Holding();
        });
        // The ticker tells the window of the tenth file within a tenth of a second.
        ::Sleep(300);
        seen.Count = TextOf(::GetDlgItem(box, IDC_PROGRESS_COUNT));
        seen.Name = TextOf(::GetDlgItem(box, IDC_PROGRESS_NAME));
        seen.BarShown = ::IsWindowVisible(::GetDlgItem(box, IDC_PROGRESS_BAR)) != FALSE;
        Click(::GetDlgItem(box, IDCANCEL));
        WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)) == FALSE; });
        Slowed.Release();
        const HWND report = WaitForBox(process, Form1.Handle(), box);
        ASSERT_NE(report, nullptr);
        seen.Report = ReadAndCloseReport(report);
    });
    Form1.Button2Click();
    user.join();

    EXPECT_GT(seen.Asked, 3);
    EXPECT_TRUE(seen.AlwaysAnswered);
    EXPECT_EQ(seen.Count, L"File 10 of 12");
    EXPECT_EQ(seen.Name, L"part 10.avi");
    EXPECT_TRUE(seen.BarShown);
    EXPECT_EQ(seen.Report.Report, L"The run was cancelled; 2 files were left as they were.\r\n"
                                  L"10 files were processed correctly.\r\n");
    std::wstring details;
    for (int i = 1; i <= 10; ++i) {
        details += (i > 1 ? L"\r\n" : L"") + std::wstring(L"part ") + std::to_wstring(i) +
                   L".avi: div3 -> DIV3";
    }
    EXPECT_EQ(seen.Report.Details, details);
    for (int i = 0; i < FileCount; ++i) {
        SCOPED_TRACE(Paths[i]);
        EXPECT_EQ(TAviFolder::CodeOf(Paths[i]), i < 10 ? "DIV3" : "div3");
    }
    EXPECT_TRUE(::IsWindowEnabled(Form1.Handle()));
}

// Closing the window during a run stops the run after the file at hand, and then the window.
TEST_F(LongRunTest, ClosingTheWindowDuringARunStopsItAndThenCloses) {
    Slowed.Pause = 15ms;
    Slowed.HoldWrite(3);
    std::thread user([&] {
        WaitUntil([&] { return Slowed.Holding(); });
        ::PostMessageW(Form1.Handle(), WM_CLOSE, 0, 0);
        // The window stays while the file at hand is finished.
        ::Sleep(200);
        EXPECT_TRUE(::IsWindow(Form1.Handle()));
        Slowed.Release();
    });
    Form1.Button2Click();
    user.join();
    EXPECT_EQ(Form1.Handle(), nullptr) << "the window was closed";
    for (int i = 0; i < FileCount; ++i) {
        SCOPED_TRACE(Paths[i]);
        EXPECT_EQ(TAviFolder::CodeOf(Paths[i]), i < 3 ? "DIV3" : "div3");
    }
}

// Closing the window while the dates of a new selection are noted, 20 ms each as on a slow
// share, closes it once they are; the window answers meanwhile.
TEST_F(LongRunTest, ClosingTheWindowWhileDatesAreNotedWaitsForThem) {
    Slowed.Pause = 20ms;
    bool answered = false;
    bool stayed = false;
    std::thread user([&] {
        ::Sleep(60);
        answered = AnswersWithinASecond(Form1.Handle());
        ::PostMessageW(Form1.Handle(), WM_CLOSE, 0, 0);
        ::Sleep(60);
        stayed = ::IsWindow(Form1.Handle()) != FALSE;
    });
    Form1.ConfirmSelection(Paths);
    user.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(stayed) << "the window waited for the dates";
    EXPECT_EQ(Form1.Handle(), nullptr) << "and then closed";
}

// Another start of the program hands a file, or a folder, over while the dates of a new
// selection are noted, as Explorer's verb started once per item does: the window takes it, and
// the file, or the folder's AVI files, join the selection with their dates noted.
TEST_F(LongRunTest, FilesHandedOverWhileDatesAreNotedJoinTheSelection) {
    const std::string extra = Files.Add("extra.avi", "div3");
    const std::string folder = Files.Path() + "\\more";
    std::filesystem::create_directories(*WideFromUtf8(folder + "\\deeper"));
    const std::string inFolder = Files.Add("more\\deeper\\x.avi", "div3");
    TSelectionHandOver handOver(::GetModuleHandleW(nullptr), [this](std::vector<std::string> more) {
        return Form1.AddToSelection(std::move(more));
    });
    ASSERT_TRUE(handOver.Collecting());
    for (const bool isFolder : {false, true}) {
        SCOPED_TRACE(isFolder ? "a folder" : "a file");
        Slowed.Pause = 20ms;
        bool taken = false;
        std::thread otherStart([&] {
            ::Sleep(60);
            taken = TSelectionHandOver::HandOver({isFolder ? folder : extra});
        });
        Form1.ConfirmSelection(Paths);
        otherStart.join();

        EXPECT_TRUE(taken) << "the window refused the files";
        std::vector<std::string> all = Paths;
        all.push_back(isFolder ? inFolder : extra);
        EXPECT_EQ(Form1.Selection(), all);
        EXPECT_TRUE(::IsWindowEnabled(Form1.Handle()));
    }
}

// Every call takes 30 ms, so a search of twelve folders lasts over half a second: the progress
// box says how many files were found over a moving bar, the window answers meanwhile, and Cancel
// leaves nothing selected, not even the files chosen before.
TEST_F(LongRunTest, CancelWhileLookingInFoldersLeavesNothingSelected) {
    for (int i = 0; i < 12; ++i) {
        const std::string folder = "tree\\" + std::to_string(i);
        std::filesystem::create_directories(*WideFromUtf8(Files.Path() + "\\" + folder));
        Files.Add(folder + "\\a.avi", "div3");
    }
    Slowed.Pause = 30ms;
    TSeenDuringRun seen;
    bool marquee = false;
    std::thread user([&] {
        const HWND box = WaitForBox(::GetCurrentProcessId(), Form1.Handle());
        ASSERT_NE(box, nullptr);
        seen.AlwaysAnswered = AnswersWithinASecond(Form1.Handle());
        seen.Count = TextOf(::GetDlgItem(box, IDC_PROGRESS_COUNT));
        marquee = (::GetWindowLongPtrW(::GetDlgItem(box, IDC_PROGRESS_BAR), GWL_STYLE) &
                   PBS_MARQUEE) != 0;
        Click(::GetDlgItem(box, IDCANCEL));
    });
    Form1.ConfirmSelection({Files.Path() + "\\tree"});
    user.join();

    EXPECT_TRUE(seen.AlwaysAnswered);
    EXPECT_EQ(seen.Count.rfind(L"Looking in folders... ", 0), 0u) << Utf8FromWide(seen.Count);
    EXPECT_TRUE(marquee);
    EXPECT_TRUE(Form1.Selection().empty());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Form1.Handle(), ciButton2)));
    EXPECT_TRUE(::IsWindowEnabled(Form1.Handle()));
}

// Another start of the program hands a file over during a run: the window takes it, its title
// says that it waits, and once the report box has gone it is the selection, with its date noted.
TEST_F(LongRunTest, FilesHandedOverDuringARunAreTheNextSelection) {
    const std::string extra = Files.Add("extra.avi", "div3");
    TSelectionHandOver handOver(::GetModuleHandleW(nullptr), [this](std::vector<std::string> more) {
        return Form1.AddToSelection(std::move(more));
    });
    ASSERT_TRUE(handOver.Collecting());
    Slowed.HoldWrite(3);
    bool taken = false;
    std::wstring titleDuringRun;
    std::thread otherStart([&] {
        WaitUntil([&] { return Slowed.Holding(); });
        taken = TSelectionHandOver::HandOver({extra});
        WaitUntil([&] { return TextOf(Form1.Handle()) != L"Fourmend"; });
        titleDuringRun = TextOf(Form1.Handle());
        Slowed.Release();
        const HWND report = WaitForBox(::GetCurrentProcessId(), Form1.Handle());
        ASSERT_NE(report, nullptr);
        ReadAndCloseReport(report);
    });
    Form1.Button2Click();
    otherStart.join();

    EXPECT_TRUE(taken) << "the window refused the file";
    EXPECT_EQ(titleDuringRun, L"Next: 1 file - Fourmend");
    EXPECT_EQ(TextOf(Form1.Handle()), L"Fourmend");
    EXPECT_EQ(TAviFolder::CodeOf(extra), "div3") << "the file joined the run";
    EXPECT_EQ(Form1.Selection(), std::vector<std::string>{extra});
    EXPECT_TRUE(::IsWindowEnabled(Form1.Handle()));
}

} // namespace
} // namespace fourmend
