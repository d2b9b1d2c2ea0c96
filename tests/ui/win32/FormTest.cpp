// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviFolder.h"
#include "DpiFunctions.h"
#include "FaultyFileServices.h"
#include "ShownBoxes.h"
#include "SystemErrorWords.h"
#include "Unit1.h"
#include "WatchedFileServices.h"
#include "WideText.h"
#include "WindowQueries.h"
#include "WindowsFileServices.h"

#include <windows.h>

#include <atomic>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <optional>
#include <shlobj.h>
#include <thread>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;

// What a run showed: the report box, and the error box where there was one.
struct TRunShown {
    TShownReport Report;
    std::optional<TShownMessage> Error;
};

// The window of this process, with its boxes answered from another thread while the window's
// own thread works inside them.
class FormTest : public ::testing::Test {
protected:
    FormTest()
        : Faulty(WindowsServices), Watched(Faulty),
          Form1(::GetModuleHandleW(nullptr), Watched, English) {
        Watched.Window = Form1.Handle();
        Form1.Show(SW_SHOWNORMAL);
    }

    HWND Control(TControlId id) const { return ::GetDlgItem(Form1.Handle(), id); }

    // Clicks `Button2` and reads the boxes that the click shows, until it has returned.
    TRunShown RunAndRead() {
        TRunShown shown;
        std::atomic<bool> returned = false;
        std::thread answerer([&] {
            const DWORD process = ::GetCurrentProcessId();
            HWND report = nullptr;
            WaitUntil([&] {
                report = ShownBox(process, Form1.Handle());
                return report != nullptr || returned;
            });
            if (report == nullptr) {
                return;
            }
            shown.Report = ReadAndCloseReport(report);
            HWND error = nullptr;
            WaitUntil([&] {
                error = ShownBox(process, Form1.Handle(), report);
                return error != nullptr || returned;
            });
            if (error != nullptr) {
                shown.Error = ReadAndCloseMessage(error);
            }
        });
        Form1.Button2Click();
        returned = true;
        answerer.join();
        return shown;
    }

    // Takes back the request to end the program that closing the window leaves in the queue,
    // once the window has gone, so that it ends no box of the next test.
    struct TQuitRequestDrain {
        ~TQuitRequestDrain() {
            MSG quit;
            ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
    };

    TAviFolder Files;
    TQuitRequestDrain QuitRequestDrain;
    TWindowsFileServices WindowsServices;
    TFaultyFileServices Faulty;
    TWatchedFileServices Watched;
    TForm1 Form1;
};

// The files of a drop from Explorer, as the shell hands them to the window.
HGLOBAL DropOf(const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& path : paths) {
        names += WideShowingInvalid(path) + L'\0';
    }
    names += L'\0';
    const HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    ::GlobalUnlock(memory);
    return memory;
}

TEST_F(FormTest, FilesDroppedOnTheWindowBecomeTheSelectionWhileTheWindowIsBusy) {
    const std::string a = Files.Add("a.avi", "div3");
    const std::string b = Files.Add("b.avi", "DIV3");
    ::SendMessageW(Form1.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({b, a})), 0);

    EXPECT_GT(Watched.Calls, 0) << "the dates were noted";
    EXPECT_EQ(Watched.CallsWhileNotBusy, 0);
    EXPECT_TRUE(::IsWindowEnabled(Form1.Handle()));
    EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(::IsWindowEnabled(Control(ciButton2)));
    EXPECT_EQ(RunAndRead().Report.Details, L"b.avi: DIV3, already right\r\na.avi: div3 -> DIV3");
}

TEST_F(FormTest, ARunStoppedByAnErrorShowsTheReportAndThenTheErrorBox) {
    const std::string a = Files.Add("a.avi", "div3");
    const std::string b = Files.Add("b.avi", "div3");
    const std::string c = Files.Add("c.avi", "div3");
    Form1.ConfirmSelection({a, b, c});
    // The second file's code cannot be read: a data error on the disk.
    Faulty.OnlyKind = TCall::ReadAt;
    Faulty.FailAt = 2;
    Faulty.Fault = TFileError::Unlisted(23);
    Watched.Calls = 0;

    const TRunShown shown = RunAndRead();
    EXPECT_GT(Watched.Calls, 0);
    EXPECT_EQ(Watched.CallsWhileNotBusy, 0) << "the window is disabled and busy during the run";
    EXPECT_EQ(shown.Report.Report,
              L"An unexpected error occurred while processing.Till this error there was the "
              L"following progress:\r\n1 files were processed correctly.\r\n");
    // The system's own words follow a bare error number, as in fourmend-cli -v.
    EXPECT_EQ(shown.Report.Details, L"a.avi: div3 -> DIV3\r\nb.avi: stopped: I/O error 23 (" +
                                        WideShowingInvalid(SystemErrorWords(23)) + L")");
    ASSERT_TRUE(shown.Error.has_value()) << "the error box follows the report";
    EXPECT_EQ(shown.Error->Caption, L"Fourmend");
    EXPECT_EQ(shown.Error->Text, L"I/O error 23.");
    EXPECT_TRUE(shown.Error->Icon);
    EXPECT_TRUE(::IsWindowEnabled(Form1.Handle()));
    EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(::IsWindowEnabled(Control(ciButton2)));
    EXPECT_EQ(TAviFolder::CodeOf(a), "DIV3");
    EXPECT_EQ(TAviFolder::CodeOf(c), "div3");
}

// Windows before 10 (version 1607) lack the DPI calls of a window; what stands in for them there
// must measure as they do where the whole desktop has one DPI, as Wine's has.
TEST_F(FormTest, TheStandInsForTheDpiCallsOfNewerWindowsMeasureAsTheyDo) {
    EXPECT_EQ(ScreenDpi(), ::GetDpiForWindow(Form1.Handle()));
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(Form1.Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(Form1.Handle(), GWL_EXSTYLE));
    RECT standIn{0, 0, FormClientWidth, FormClientHeight};
    AdjustFrameForScreenDpi(standIn, style, exStyle);
    RECT real{0, 0, FormClientWidth, FormClientHeight};
    ::AdjustWindowRectExForDpi(&real, style, FALSE, exStyle, ScreenDpi());
    EXPECT_TRUE(::EqualRect(&standIn, &real));
}

TEST_F(FormTest, AChangeOfDpiScalesTheWindowItsControlsItsFontAndItsPicture) {
    const auto fontHeight = [this] {
        LOGFONTW font{};
        ::GetObjectW(
            reinterpret_cast<HGDIOBJ>(::SendMessageW(Control(ciButton1), WM_GETFONT, 0, 0)),
            sizeof font, &font);
        return std::abs(font.lfHeight);
    };
    const LONG heightAt96 = fontHeight();
    RECT suggested{};
    ::GetWindowRect(Form1.Handle(), &suggested);
    ::SendMessageW(Form1.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));

    // Places at 96 DPI as they are at 144 DPI: their edges are scaled, so that controls that
    // meet still meet.
    const auto at144 = [](int pixels) { return ::MulDiv(pixels, 144, 96); };
    // The frame around the client area at 96 DPI, all measured at 144 DPI.
    RECT frame{0, 0, at144(FormClientWidth), at144(FormClientHeight)};
    ::AdjustWindowRectExForDpi(
        &frame, static_cast<DWORD>(::GetWindowLongPtrW(Form1.Handle(), GWL_STYLE)), FALSE,
        static_cast<DWORD>(::GetWindowLongPtrW(Form1.Handle(), GWL_EXSTYLE)), 144);
    RECT shown{};
    ::GetWindowRect(Form1.Handle(), &shown);
    EXPECT_EQ(shown.right - shown.left, frame.right - frame.left);
    EXPECT_EQ(shown.bottom - shown.top, frame.bottom - frame.top);
    for (const TFormControlIndex index : {fcButton1, fcBitBtn1}) {
        const TFormControl& control = FormControls[index];
        const RECT place = PlaceIn(Control(ControlId(index)), Form1.Handle());
        EXPECT_EQ(place.left, at144(control.Left)) << control.Name;
        EXPECT_EQ(place.top, at144(control.Top)) << control.Name;
        EXPECT_EQ(place.right, at144(control.Left + control.Width)) << control.Name;
    }
    EXPECT_GT(fontHeight(), heightAt96);
    for (const TControlId id :
         {ciButton1, ciButton2, ciRadioButton1, ciRadioButton2, ciCheckBox1, ciCheckBox2}) {
        SIZE ideal{};
        Button_GetIdealSize(Control(id), &ideal);
        const RECT place = PlaceIn(Control(id), Form1.Handle());
        EXPECT_LE(ideal.cx, place.right - place.left) << id;
    }
    BUTTON_IMAGELIST images{};
    Button_GetImageList(Control(ciBitBtn1), &images);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images.himl, &width, &height);
    EXPECT_EQ(width, 27);
    EXPECT_EQ(height, 27);
}

} // namespace
} // namespace fourmend
