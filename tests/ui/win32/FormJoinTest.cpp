// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviFolder.h"
#include "Resources.h"
#include "ShownBoxes.h"
#include "StandInJoin.h"
#include "Unit1.h"
#include "WideText.h"
#include "WindowQueries.h"
#include "WindowsFileServices.h"

#include <windows.h>

#include <atomic>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <thread>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;

// Takes back the request to end the program that closing a window leaves in the queue, once the
// window has gone, so that it ends no box of the next window.
struct TQuitRequestDrain {
    ~TQuitRequestDrain() {
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
};

// What the boxes of a join showed.
struct TJoinShown {
    TShownReport Report;
    std::wstring SaveTitle;
    bool AskedToReplace = false;
    std::wstring Count;
    std::wstring Name;
    std::wstring Percent;
    TShownMessage Message;
};

// Join... in the report box of a set that agrees, in the window of this process with its boxes
// answered from another thread: the save dialog, which asks before it replaces a file, the
// progress box, which names the piece at hand and whose Cancel stops the join, and the join's
// report. The stand-in join holds in the second piece until cancelled or released.
TEST(FormJoin, JoinInTheReportBoxSavesShowsProgressAndReports) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "joined");
        TAviFolder files;
        const std::vector<std::string> pieces = {
            files.Add("a.avi", "div3"), files.Add("b.avi", "div3"), files.Add("c.avi", "div3")};
        // A file of the name the user gives, which the dialog asks to replace.
        const std::string whole =
            cancel ? files.Path() + "\\whole.avi" : files.Add("whole.avi", "XVID");
        TWindowsFileServices services;
        TStandInJoin join;
        join.HoldInSecondPiece = true;
        const TQuitRequestDrain drain;
        TForm1 form(::GetModuleHandleW(nullptr), services, English, join.Functions());
        form.Show(SW_SHOWNORMAL);
        form.ConfirmSelection(pieces);

        TJoinShown shown;
        std::atomic<bool> returned = false;
        std::thread answerer([&] {
            const DWORD process = ::GetCurrentProcessId();
            const HWND report = WaitForBox(process, form.Handle());
            ASSERT_NE(report, nullptr);
            shown.Report = ReadAndCloseReport(report, true);
            const HWND dialog = WaitForBox(process, form.Handle(), report);
            ASSERT_NE(dialog, nullptr);
            shown.SaveTitle = TextOf(dialog);
            HWND name = ::GetDlgItem(dialog, cmb13);
            if (name == nullptr) {
                name = ::GetDlgItem(dialog, edt1);
            }
            ASSERT_NE(name, nullptr);
            // Without its ending, which the dialog adds.
            const std::wstring typed = WideShowingInvalid(files.Path() + "\\whole");
            ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
            Click(::GetDlgItem(dialog, IDOK));
            if (!cancel) {
                const HWND question = WaitForBox(process, dialog);
                ASSERT_NE(question, nullptr);
                shown.AskedToReplace = true;
                Click(::GetDlgItem(question, IDYES));
            }
            HWND progress = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                progress = ShownBox(process, form.Handle(), dialog);
                return progress != nullptr && join.Holding &&
                       !TextOf(::GetDlgItem(progress, IDC_PROGRESS_NAME)).empty();
            }));
            shown.Count = TextOf(::GetDlgItem(progress, IDC_PROGRESS_COUNT));
            shown.Name = TextOf(::GetDlgItem(progress, IDC_PROGRESS_NAME));
            shown.Percent = TextOf(::GetDlgItem(progress, IDC_PROGRESS_PERCENT));
            if (cancel) {
                Click(::GetDlgItem(progress, IDCANCEL));
            } else {
                join.Released = true;
            }
            HWND message = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                message = ShownBox(process, form.Handle(), progress);
                return message != nullptr || returned;
            }));
            if (message != nullptr) {
                shown.Message = ReadAndCloseMessage(message);
            }
        });
        form.Button2Click();
        returned = true;
        answerer.join();

        EXPECT_EQ(shown.Report.JoinCaption, L"Join...");
        EXPECT_TRUE(shown.Report.JoinCaptionFits);
        EXPECT_TRUE(shown.Report.JoinLeftOfDetails);
        EXPECT_EQ(shown.SaveTitle, L"Save the Joined File As");
        EXPECT_EQ(shown.AskedToReplace, !cancel);
        EXPECT_EQ(shown.Count, L"Joining piece 2 of 3");
        EXPECT_EQ(shown.Name, L"b.avi");
        EXPECT_EQ(shown.Percent, L"33%");
        EXPECT_EQ(join.Pieces, pieces);
        EXPECT_EQ(join.Output, whole);
        EXPECT_EQ(join.Options.Code, CapturedCode);
        EXPECT_EQ(join.Options.ReplaceOutput, !cancel) << "only what the dialog confirmed";
        const TJoinOutcomeKind ended =
            cancel ? TJoinOutcomeKind::joInterrupted : TJoinOutcomeKind::joJoined;
        EXPECT_EQ(join.Ended, ended);
        EXPECT_EQ(shown.Message.Text,
                  WideShowingInvalid(TStandInJoin::ReportText(ended, "whole.avi")));
        EXPECT_FALSE(shown.Message.Icon);
        EXPECT_TRUE(::IsWindowEnabled(form.Handle()));
    }
}

} // namespace
} // namespace fourmend
