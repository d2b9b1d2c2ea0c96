// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutText.h"
#include "AviFolder.h"
#include "BuiltCatalogues.h"
#include "FormTable.h"
#include "Handles.h"
#include "MoCatalogue.h"
#include "Report.h"
#include "RunningWindow.h"
#include "ShownBoxes.h"
#include "Unit1.h"
#include "WideText.h"
#include "WindowArguments.h"
#include "WindowQueries.h"
#include "WindowsFileServices.h"

#include <windows.h>

#include <commctrl.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// The caption as it is drawn: an '&' only underlines the letter after it.
std::wstring Drawn(std::wstring caption) {
    std::erase(caption, L'&');
    return caption;
}

// How wide `text` is in the font of `control`, measured on one line.
LONG TextWidth(HWND control, const std::wstring& text) {
    const TWindowDc dc(control);
    const TSelectedObject font(
        dc.Get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// The font's size in pixels at 96 DPI.
LONG FontPixels(HWND control) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return MulDiv(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight, 96,
                  static_cast<int>(::GetDpiForWindow(control)));
}

class TranslatedWindowTest : public ::testing::TestWithParam<std::string> {
protected:
    TranslatedWindowTest() : Texts(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, GetParam())) {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // Takes back the request to end the program that closing the window leaves in the queue.
    struct TQuitRequestDrain {
        ~TQuitRequestDrain() {
            MSG quit;
            ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
    };

    TMoCatalogue Texts;
    TQuitRequestDrain QuitRequestDrain;
    TWindowsFileServices Services;
};

// Each caption is the language's own and whole on one line within its control, beside the check
// mark of a radio button or check box, at the font size of the English window, never smaller;
// where the captions need it, the window is wider than English's, with the same rows. The
// accelerators all differ.
TEST_P(TranslatedWindowTest, ShowsEveryCaptionTranslatedAndWholeAtTheEnglishFontSize) {
    ASSERT_TRUE(Texts.Readable());
    LONG englishPixels = 0;
    {
        const TEnglishTexts english;
        const TForm1 englishForm(::GetModuleHandleW(nullptr), Services, english);
        englishPixels = FontPixels(::GetDlgItem(englishForm.Handle(), ciButton1));
    }
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    TForm1 form(::GetModuleHandleW(nullptr), Services, Texts);
    form.Show(SW_SHOWNORMAL);
    const int dpi = static_cast<int>(::GetDpiForWindow(form.Handle()));
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.bottom, MulDiv(FormClientHeight, dpi, 96));
    EXPECT_GE(client.right, MulDiv(FormClientWidth, dpi, 96));
    std::set<wchar_t> accelerators;
    std::wstring longest;
    LONG longestPixels = 0;
    LONG pixels = 0;
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const TFormControl& c = FormControls[i];
        SCOPED_TRACE(c.Name);
        const HWND control = ::GetDlgItem(form.Handle(), ControlId(i));
        const std::wstring caption = TextOf(control);
        EXPECT_EQ(caption, WideShowingInvalid(Texts.Text(c.Caption)));
        EXPECT_NE(caption, WideShowingInvalid(c.Caption)) << "the caption is English";
        pixels = FontPixels(control);
        EXPECT_EQ(pixels, englishPixels);
        if (c.PictureOnly) {
            continue;
        }
        RECT place{};
        ::GetClientRect(control, &place);
        const LONG width = TextWidth(control, Drawn(caption));
        // Wine draws the text of a radio button or check box 19 pixels (at 96 DPI) from the
        // control's left edge, and a little wider than it measures.
        const LONG checkMark = c.Kind == TControlKind::PushButton ? 0 : MulDiv(22, dpi, 96);
        EXPECT_LE(width + checkMark, place.right)
            << Texts.Text(c.Caption) << " is cut off at " << pixels << " px";
        if (width > longestPixels) {
            longest = Drawn(caption);
            longestPixels = width;
        }
        const std::size_t at = caption.find(L'&');
        ASSERT_LT(at + 1, caption.size()) << "no accelerator";
        EXPECT_TRUE(accelerators.insert(static_cast<wchar_t>(::towlower(caption[at + 1]))).second)
            << "an accelerator another caption has";
    }
    // The About button keeps its place at the right edge of the wider window.
    const RECT about = PlaceIn(::GetDlgItem(form.Handle(), ciBitBtn1), form.Handle());
    EXPECT_EQ(client.right - about.right,
              MulDiv(FormClientWidth, dpi, 96) -
                  MulDiv(FormControls[fcBitBtn1].Left + FormControls[fcBitBtn1].Width, dpi, 96));
    RecordProperty("font_pixels", static_cast<int>(pixels));
    RecordProperty("window_width", static_cast<int>(MulDiv(client.right, 96, dpi)));
    RecordProperty("longest_caption", Utf8FromWide(longest));
    RecordProperty("longest_caption_pixels", static_cast<int>(longestPixels));
}

// fourmend.exe started in the language the test runs in (FOURMEND_TEST_LANGUAGE names its
// catalogue; none, English), as Wine takes it from the locale: its captions, its About box and
// the report of a run with the report box's buttons are in that language, or in English as they
// have always been written; the details button fits both its captions, and the join button its
// own.
TEST(UserLanguageWindow, ShowsItsCaptionsTheAboutBoxAndTheReportInTheUsersLanguage) {
    const char* language = std::getenv("FOURMEND_TEST_LANGUAGE");
    const TEnglishTexts english;
    const TMoCatalogue translated(
        language == nullptr ? std::string() : BuiltCatalogue(FOURMEND_LOCALE_FOLDER, language));
    const TTextCatalogue& texts =
        translated.Readable() ? static_cast<const TTextCatalogue&>(translated) : english;
    ASSERT_EQ(language != nullptr && *language != '\0', translated.Readable());
    TAviFolder files;
    const TRunningWindow program({files.Add("a.avi", "div3"), files.Add("b.avi", "div3")});
    const std::vector<HWND> children = ChildrenOf(program.Main());
    ASSERT_EQ(children.size(), FormControls.size());
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        EXPECT_EQ(TextOf(children[i]), WideShowingInvalid(texts.Text(FormControls[i].Caption)));
    }

    Click(children[fcBitBtn1]);
    const HWND about = program.WaitForBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(ReadAndCloseMessage(about).Text, WideShowingInvalid(AboutText(texts)));
    ASSERT_TRUE(program.WaitUntilIdle());

    Click(children[fcButton2]);
    const HWND box = program.WaitForBox();
    ASSERT_NE(box, nullptr);
    const TShownReport report = ReadAndCloseReport(box);
    EXPECT_EQ(report.Report, WideShowingInvalid(BuildReport(
                                 {.NewCompressedBefore = 2, .Processed = 2}, false, texts)));
    EXPECT_EQ(report.ShowCaption, WideShowingInvalid(texts.Text("Show Details...")));
    EXPECT_EQ(report.HideCaption, WideShowingInvalid(texts.Text("Hide Details...")));
    EXPECT_TRUE(report.ShowCaptionFits) << "the details button cuts off its caption";
    EXPECT_TRUE(report.HideCaptionFits) << "the details button cuts off its caption";
    // French puts a no-break space before the colon after the name.
    EXPECT_EQ(report.Details,
              WideShowingInvalid(NamedText("a.avi", "div3 -> DIV3", texts) + "\r\n" +
                                 NamedText("b.avi", "div3 -> DIV3", texts)));
    // The set agrees, so the box offers to join it.
    EXPECT_EQ(report.JoinCaption, WideShowingInvalid(texts.Text(JoinButtonCaption)));
    EXPECT_TRUE(report.JoinCaptionFits) << "the join button cuts off its caption";
    EXPECT_TRUE(report.JoinLeftOfDetails);
    EXPECT_TRUE(program.WaitUntilIdle());
}

// fourmend.exe asked for its help or its version, or given an option it does not know, answers in
// a box in the user's language, as a program without a console does, opens no window and ends
// with the exit code that a console's program would.
TEST(UserLanguageWindow, AnswersItsHelpItsVersionAndAWrongOptionInABox) {
    const char* language = std::getenv("FOURMEND_TEST_LANGUAGE");
    const TEnglishTexts english;
    const TMoCatalogue translated(
        language == nullptr ? std::string() : BuiltCatalogue(FOURMEND_LOCALE_FOLDER, language));
    const TTextCatalogue& texts =
        translated.Readable() ? static_cast<const TTextCatalogue&>(translated) : english;
    struct TCase {
        std::wstring Arguments;
        std::string Text;
        bool Icon;
        DWORD ExitCode;
    };
    const TCase cases[] = {
        {L"--help", WindowHelpText(texts), false, 0},
        {L"a.avi --version", WindowVersionText(texts), false, 0},
        {L"-x a.avi",
         FormatText(texts.Text("unknown option %s"), {"-x"}) + "\n" +
             texts.Text("Run with --help for more information."),
         true, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.Arguments));
        std::wstring commandLine =
            L"\"" + WideShowingInvalid(FOURMEND_WINDOW_PATH) + L"\" " + c.Arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION program{};
        ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                     nullptr, nullptr, &startup, &program));
        const HWND box = WaitForBox(program.dwProcessId, nullptr);
        EXPECT_NE(box, nullptr);
        if (box != nullptr) {
            EXPECT_TRUE(OwnedWindows(program.dwProcessId, nullptr, L"TForm1", false).empty());
            const TShownMessage shown = ReadAndCloseMessage(box);
            EXPECT_EQ(shown.Caption, L"Fourmend");
            EXPECT_EQ(shown.Text, WideShowingInvalid(c.Text));
            EXPECT_EQ(shown.Icon, c.Icon);
        }
        if (::WaitForSingleObject(program.hProcess, 10000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the program did not end";
            ::TerminateProcess(program.hProcess, 1);
            ::WaitForSingleObject(program.hProcess, 10000);
        }
        DWORD exitCode = 0;
        ::GetExitCodeProcess(program.hProcess, &exitCode);
        EXPECT_EQ(exitCode, c.ExitCode);
        ::CloseHandle(program.hThread);
        ::CloseHandle(program.hProcess);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCatalogue, TranslatedWindowTest,
                         ::testing::ValuesIn(BuiltLanguages(FOURMEND_LANGUAGES)),
                         [](const ::testing::TestParamInfo<std::string>& language) {
                             return language.param;
                         });

} // namespace
} // namespace fourmend
