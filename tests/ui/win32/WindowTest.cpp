// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutText.h"
#include "AviFolder.h"
#include "AviPieceWriter.h"
#include "FormTable.h"
#include "Handles.h"
#include "RemoteMemory.h"
#include "Resources.h"
#include "RunningWindow.h"
#include "ShownBoxes.h"
#include "WideText.h"

#include <windows.h>

#include <chrono>
#include <commctrl.h>
#include <cstring>
#include <dlgs.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;

constexpr COLORREF Olive = RGB(128, 128, 0);
constexpr COLORREF Teal = RGB(0, 128, 128);
constexpr COLORREF Navy = RGB(0, 0, 128);

// What the Win32 window makes of each control of the form table, in the table's order: its button
// kind and whether Tab stops at it.
struct TControlCase {
    LONG Kind;
    bool TabStop;
};

const TControlCase Controls[] = {
    {BS_PUSHBUTTON, true},       {BS_PUSHBUTTON, true},   {BS_AUTORADIOBUTTON, true},
    {BS_AUTORADIOBUTTON, false}, {BS_AUTOCHECKBOX, true}, {BS_AUTOCHECKBOX, true},
    {BS_PUSHBUTTON, true},
};
static_assert(std::size(Controls) == FormControls.size());

enum TControlIndex { Button1, Button2, RadioButton1, RadioButton2, CheckBox1, CheckBox2, BitBtn1 };

std::wstring Wide(const std::string& text) {
    return WideShowingInvalid(text);
}

bool IsChecked(HWND button) {
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult IsCentredOn(const RECT& frame, const RECT& area) {
    const LONG horizontal = (frame.left - area.left) - (area.right - frame.right);
    const LONG vertical = (frame.top - area.top) - (area.bottom - frame.bottom);
    if (std::abs(horizontal) <= 1 && std::abs(vertical) <= 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "off centre by " << horizontal << ", " << vertical;
}

// What a tooltip control holds for one tool: the window it belongs to, when it is one, and its
// text.
struct TTool {
    std::optional<HWND> Window;
    std::wstring Text;
};

std::vector<TTool> ToolsOf(const TRunningWindow& program, HWND tooltip) {
    constexpr std::size_t TextOffset = 1024;
    constexpr std::size_t TextCapacity = 512;
    TRemoteMemory memory(program.Process(), TextOffset + TextCapacity * sizeof(wchar_t));
    std::vector<TTool> tools;
    const auto count = ::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        memory.Write(&tool, sizeof tool);
        ::SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), memory.Parameter());
        memory.Read(&tool, sizeof tool);
        tool.lpszText = reinterpret_cast<LPWSTR>(memory.Parameter(TextOffset));
        memory.Write(&tool, sizeof tool);
        ::SendMessageW(tooltip, TTM_GETTEXTW, TextCapacity, memory.Parameter());
        std::wstring text(TextCapacity, L'\0');
        memory.Read(text.data(), TextCapacity * sizeof(wchar_t), TextOffset);
        text.resize(text.find(L'\0'));
        tools.push_back({(tool.uFlags & TTF_IDISHWND) != 0
                             ? std::optional<HWND>(reinterpret_cast<HWND>(tool.uId))
                             : std::nullopt,
                         text});
    }
    return tools;
}

// The window whose hint the tooltip shows now, if it shows one.
std::optional<HWND> ShownToolWindow(const TRunningWindow& program, HWND tooltip) {
    if (!::IsWindowVisible(tooltip)) {
        return std::nullopt;
    }
    TRemoteMemory memory(program.Process(), sizeof(TTTOOLINFOW));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    memory.Write(&tool, sizeof tool);
    if (!::SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, memory.Parameter())) {
        return std::nullopt;
    }
    memory.Read(&tool, sizeof tool);
    return reinterpret_cast<HWND>(tool.uId);
}

SIZE IdealSize(const TRunningWindow& program, HWND button) {
    TRemoteMemory memory(program.Process(), sizeof(SIZE));
    SIZE size{};
    memory.Write(&size, sizeof size);
    ::SendMessageW(button, BCM_GETIDEALSIZE, 0, memory.Parameter());
    memory.Read(&size, sizeof size);
    return size;
}

HWND FocusOf(const TRunningWindow& program) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(program.Thread(), &thread);
    return thread.hwndFocus;
}

void PressTab(const TRunningWindow& program) {
    const HWND focus = FocusOf(program);
    ::PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    ::PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
}

// The About picture drawn for a DPI, as the program's resources hold it: the enabled and the
// disabled image side by side. The test carries the window's resources too.
TPixels DrawnAboutPicture(int id) {
    const TGdiObject<HBITMAP> picture(static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0)));
    BITMAP size{};
    ::GetObjectW(picture.get(), sizeof size, &size);
    const TWindowDc screen;
    const TMemoryDc memory(::CreateCompatibleDC(screen.Get()));
    const TSelectedObject selected(memory.get(), picture.get());
    return PixelsOf(memory.get(), 0, 0, size.bmWidth, size.bmHeight);
}

// Whether `shown` holds the image of `half` of `picture` (0 enabled, 1 disabled) somewhere, pixel
// for pixel, leaving out its background (its bottom-left colour), which the button does not draw.
bool ShowsPicture(const TPixels& shown, const TPixels& picture, int half) {
    const int side = picture.Height;
    const COLORREF background = picture.At(0, side - 1);
    const auto showsAt = [&](int left, int top) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const COLORREF drawn = picture.At(half * side + x, y);
                if (drawn != background && shown.At(left + x, top + y) != drawn) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int top = 0; top + side <= shown.Height; ++top) {
        for (int left = 0; left + side <= shown.Width; ++left) {
            if (showsAt(left, top)) {
                return true;
            }
        }
    }
    return false;
}

// Presses Ctrl and `key` on the keyboard, for whichever window has the focus.
void PressCtrlAnd(WORD key) {
    INPUT keys[4] = {};
    for (INPUT& input : keys) {
        input.type = INPUT_KEYBOARD;
    }
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = key;
    keys[2].ki.wVk = key;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, keys, sizeof(INPUT));
}

// The clipboard's Unicode text, or "(none)" when it holds none.
std::wstring ClipboardText() {
    std::wstring text = L"(none)";
    if (!WaitUntil([] { return ::OpenClipboard(nullptr) != FALSE; })) {
        return L"(clipboard not opened)";
    }
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

void SetClipboardText(const std::wstring& text) {
    ASSERT_TRUE(WaitUntil([] { return ::OpenClipboard(nullptr) != FALSE; }));
    ::EmptyClipboard();
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

// Chooses the lines of a list view at `lines` alone, as clicks with Ctrl held would.
void ChooseLines(const TRunningWindow& program, HWND list, const std::vector<int>& lines) {
    TRemoteMemory memory(program.Process(), sizeof(LVITEMW));
    const auto setChosen = [&](int line, bool chosen) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = chosen ? LVIS_SELECTED : 0;
        memory.Write(&item, sizeof item);
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(line), memory.Parameter());
    };
    setChosen(-1, false);
    for (const int line : lines) {
        setChosen(line, true);
    }
}

// Clicks `Button2` and returns what the report box showed.
TShownReport RunAndRead(const TRunningWindow& program) {
    Click(ChildrenOf(program.Main())[Button2]);
    const HWND box = program.WaitForBox();
    if (box == nullptr) {
        ADD_FAILURE() << "no report box";
        return {};
    }
    const TShownReport shown = ReadAndCloseReport(box);
    EXPECT_TRUE(program.WaitUntilIdle());
    return shown;
}

// fourmend.exe driven from outside, as a user would, through its window and its boxes.
class WindowTest : public ::testing::Test {
protected:
    TAviFolder Files;
};

TEST_F(WindowTest, ShowsTheFixedWindowWithItsControlsTheirHintsAndTheirTabOrder) {
    const TRunningWindow program;
    const HWND main = program.Main();
    const int dpi = static_cast<int>(::GetDpiForWindow(main));
    const auto scale = [dpi](LONG pixels) { return MulDiv(pixels, dpi, 96); };

    EXPECT_EQ(TextOf(main), L"Fourmend");
    RECT client{};
    ::GetClientRect(main, &client);
    EXPECT_EQ(client.right, scale(FormClientWidth));
    EXPECT_EQ(client.bottom, scale(FormClientHeight));
    const LONG_PTR style = ::GetWindowLongPtrW(main, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(::GetMenu(main), nullptr);
    RECT frame{};
    ::GetWindowRect(main, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(main, MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_TRUE(IsCentredOn(frame, monitor.rcWork));

    const std::vector<HWND> children = ChildrenOf(main);
    ASSERT_EQ(children.size(), std::size(Controls));
    const std::vector<HWND> tooltips = program.OwnedWindows(TOOLTIPS_CLASSW, false);
    ASSERT_EQ(tooltips.size(), 1u);
    const std::vector<TTool> tools = ToolsOf(program, tooltips.front());
    EXPECT_EQ(tools.size(), std::size(Controls))
        << "one hint for each control, none for the window";
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TFormControl& expected = FormControls[i];
        const HWND control = children[i];
        SCOPED_TRACE(::testing::Message() << "control " << i);
        EXPECT_EQ(ClassOf(control), L"Button");
        // The About button's caption is its name for screen readers; it shows only its picture.
        EXPECT_EQ(TextOf(control), Wide(expected.Caption));
        const RECT place = PlaceIn(control, main);
        const RECT wanted{scale(expected.Left), scale(expected.Top),
                          scale(expected.Left + expected.Width),
                          scale(expected.Top + expected.Height)};
        EXPECT_TRUE(SameRect(place, wanted))
            << place.left << "," << place.top << " " << place.right - place.left << "x"
            << place.bottom - place.top;
        const LONG_PTR controlStyle = ::GetWindowLongPtrW(control, GWL_STYLE);
        EXPECT_EQ(controlStyle & BS_TYPEMASK, Controls[i].Kind);
        EXPECT_EQ(::IsWindowEnabled(control) != FALSE, expected.Enabled);
        EXPECT_EQ(IsChecked(control), expected.Checked);
        EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, Controls[i].TabStop);
        if (i != BitBtn1) {
            EXPECT_LE(IdealSize(program, control).cx, place.right - place.left)
                << "the caption is clipped";
        }
        // The hint belongs to the control itself, where assistive tools look for it.
        const auto tool = std::find_if(tools.begin(), tools.end(),
                                       [&](const TTool& t) { return t.Window == control; });
        ASSERT_NE(tool, tools.end()) << "no hint of the control";
        EXPECT_EQ(tool->Text, Wide(expected.Hint));
    }

    // A hint shows when the mouse rests on its control, whether the control is enabled or not.
    for (const int index : {Button1, Button2, BitBtn1}) {
        RECT onScreen{};
        ::GetWindowRect(children[index], &onScreen);
        ::SetCursorPos((onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2);
        EXPECT_TRUE(WaitUntil([&] {
            return ShownToolWindow(program, tooltips.front()) == children[index];
        })) << "no hint shown over control "
            << index;
    }
    ::SetCursorPos(0, 0);

    // Tab visits the controls in their order; of the radio buttons only the checked one.
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == children[Button1]; }));
    for (const int next : {RadioButton1, CheckBox1, CheckBox2, BitBtn1, Button1}) {
        PressTab(program);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == children[next]; })) << next;
    }
    Click(children[RadioButton2]);
    EXPECT_TRUE(WaitUntil([&] { return IsChecked(children[RadioButton2]); }));
    EXPECT_FALSE(IsChecked(children[RadioButton1]));
    for (const int next : {CheckBox1, CheckBox2, BitBtn1, Button1, RadioButton2}) {
        PressTab(program);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == children[next]; })) << next;
    }
}

TEST_F(WindowTest, TheAboutButtonShowsItsPictureForEachStateAndOpensTheAboutBox) {
    const TRunningWindow program;
    const HWND about = ChildrenOf(program.Main())[BitBtn1];

    // The picture's olive background is left out; the question mark is teal with a navy edge
    // when the button is enabled, and an outline without those colours when it is disabled. Its
    // caption, its name for screen readers, is not drawn.
    std::set<COLORREF> shown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = ColoursShownBy(about);
        return shown.contains(Teal);
    }));
    EXPECT_TRUE(shown.contains(Navy));
    EXPECT_FALSE(shown.contains(Olive));
    EXPECT_FALSE(shown.contains(::GetSysColor(COLOR_BTNTEXT))) << "the caption is drawn";
    ::EnableWindow(about, FALSE);
    EXPECT_TRUE(WaitUntil([&] {
        shown = ColoursShownBy(about);
        return !shown.contains(Teal);
    }));
    EXPECT_FALSE(shown.contains(Navy));
    EXPECT_FALSE(shown.contains(Olive));
    ::EnableWindow(about, TRUE);

    // Clicked as soon as the mouse is on it: the hint that was about to show stays away while
    // the box is open, and shows again once the window takes input again.
    const HWND tooltip = program.OwnedWindows(TOOLTIPS_CLASSW, false).front();
    RECT onScreen{};
    ::GetWindowRect(about, &onScreen);
    ::SetCursorPos(onScreen.left + 5, onScreen.top + 5);
    Click(about);
    const HWND box = program.WaitForBox();
    ASSERT_NE(box, nullptr);
    ::Sleep(1500);
    EXPECT_FALSE(::IsWindowVisible(tooltip)) << "a hint over the About box";
    const TShownMessage message = ReadAndCloseMessage(box);
    EXPECT_EQ(message.Caption, L"Fourmend");
    EXPECT_EQ(message.Text, Wide(AboutText(English)));
    EXPECT_FALSE(message.Icon);
    EXPECT_TRUE(message.OkOnly);
    EXPECT_TRUE(program.WaitUntilIdle());
    ::SetCursorPos(onScreen.left + 6, onScreen.top + 6);
    EXPECT_TRUE(WaitUntil([&] { return ShownToolWindow(program, tooltip) == about; }));
    ::SetCursorPos(0, 0);
}

// Run at 96 DPI and, as the scales Windows offers most, at 144 and 192 DPI.
TEST_F(WindowTest, TheAboutButtonShowsThePictureDrawnForItsDpi) {
    const TRunningWindow program;
    const HWND about = ChildrenOf(program.Main())[BitBtn1];
    const UINT dpi = ::GetDpiForWindow(program.Main());
    const std::map<UINT, int> drawn = {
        {96, IDB_ABOUT_PICTURE}, {144, IDB_ABOUT_PICTURE_150}, {192, IDB_ABOUT_PICTURE_200}};
    if (!drawn.contains(dpi)) {
        GTEST_SKIP() << "no picture is drawn for " << dpi << " DPI";
    }
    const TPixels picture = DrawnAboutPicture(drawn.at(dpi));
    ASSERT_EQ(picture.Height, MulDiv(18, static_cast<int>(dpi), 96));

    // Not an enlarged 18-pixel picture: the drawn one, pixel for pixel, in either state.
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ShowsPicture(PixelsShownBy(about), picture, 0); },
                          std::chrono::seconds(5)));
    ::EnableWindow(about, FALSE);
    EXPECT_TRUE(WaitUntil([&] { return ShowsPicture(PixelsShownBy(about), picture, 1); },
                          std::chrono::seconds(5)));
    ::EnableWindow(about, TRUE);
}

TEST_F(WindowTest, FilesOnTheCommandLineAreRunWithTheOptionsOfTheWindow) {
    const std::string a = Files.Add("a.avi", "DIV3");
    const std::string b = Files.Add("b.avi", "div3");
    const std::string c = Files.Add("c.avi", "XVID");
    const std::string tooShort = Files.Add("short.avi", "DIV3", 115);
    const std::string readOnly = Files.Add("r.avi", "DIV3");
    SetAttributesOf(readOnly, FILE_ATTRIBUTE_READONLY);
    // Names as given in a console in the files' folder, which the program makes full paths.
    const TRunningWindow program({"a.avi", "b.avi", "c.avi", "short.avi", "r.avi"}, Files.Path());
    const std::vector<HWND> children = ChildrenOf(program.Main());
    EXPECT_TRUE(::IsWindowEnabled(children[Button2]));

    const TShownReport first = RunAndRead(program);
    EXPECT_EQ(first.Caption, L"Fourmend");
    EXPECT_EQ(first.Report,
              L"Before processing there were 1 'captured' files and 1 'new compressed' files.\r\n"
              L"1 files were processed correctly.\r\n1 files already had the right format.\r\n"
              L"2 files were no valid div3-files.\r\n1 files were of read-only and have not been "
              L"processed.");
    EXPECT_TRUE(first.DetailsHiddenAtFirst);
    EXPECT_EQ(first.ShowCaption, L"Show Details...");
    EXPECT_EQ(first.HideCaption, L"Hide Details...");
    // All in one folder, the files are told apart by their names.
    EXPECT_EQ(first.Details,
              L"a.avi: DIV3, already right\r\nb.avi: div3 -> DIV3\r\n"
              L"c.avi: XVID, not a DIV3/div3 file\r\n"
              L"short.avi: too short to hold a code (115 bytes), not a DIV3/div3 file\r\n"
              L"r.avi: read-only, skipped");
    EXPECT_EQ(TAviFolder::CodeOf(b), "DIV3");
    EXPECT_EQ(TAviFolder::CodeOf(readOnly), "DIV3");
    EXPECT_TRUE(::IsWindowEnabled(children[Button2])) << "the same selection can run again";

    // The other mode, with the dates noted when the files were chosen and read-only files.
    for (const int option : {RadioButton2, CheckBox1, CheckBox2}) {
        Click(children[option]);
        EXPECT_TRUE(WaitUntil([&] { return IsChecked(children[option]); })) << option;
    }
    EXPECT_EQ(RunAndRead(program).Report,
              L"Before processing there were 3 'captured' files and 0 'new compressed' files."
              L"\r\n3 files were processed correctly.\r\n2 files were no valid div3-files.\r\n");
    for (const std::string& path : {a, b, readOnly}) {
        EXPECT_EQ(TAviFolder::CodeOf(path), "div3") << path;
        EXPECT_EQ(LastWriteTicks(path), TAviFolder::OldTicks) << path;
    }
    EXPECT_NE(AttributesOf(readOnly) & FILE_ATTRIBUTE_READONLY, 0u);
}

// A folder on the command line, as Send To and the folder verb give it, stands for the AVI files
// in it and its subfolders: each folder's files in Explorer's order, whatever their letter case,
// before its subfolders'; other files are left out.
TEST_F(WindowTest, AFolderOnTheCommandLineStandsForItsAviFiles) {
    std::filesystem::create_directories(*WideFromUtf8(Files.Path() + "\\rec\\sub"));
    const std::vector<std::string> found = {
        Files.Add("rec\\a.avi", "div3"), Files.Add("rec\\B.AVI", "div3"),
        Files.Add("rec\\c.Avi", "div3"), Files.Add("rec\\sub\\d.avi", "div3")};
    const std::string notes = Files.Add("rec\\notes.txt", "div3");
    // Given as a console in the parent folder would, which the program makes a full path.
    const TRunningWindow program({"rec"}, Files.Path());
    EXPECT_TRUE(::IsWindowEnabled(ChildrenOf(program.Main())[Button2]));

    const TShownReport report = RunAndRead(program);
    EXPECT_EQ(report.Report,
              L"Before processing there were 0 'captured' files and 4 'new compressed' files.\r\n"
              L"4 files were processed correctly.\r\n");
    std::wstring details;
    for (const std::string& path : found) {
        details += (details.empty() ? L"" : L"\r\n") + WideShowingInvalid(path) + L": div3 -> DIV3";
    }
    EXPECT_EQ(report.Details, details);
    for (const std::string& path : found) {
        EXPECT_EQ(TAviFolder::CodeOf(path), "DIV3") << path;
    }
    EXPECT_EQ(TAviFolder::CodeOf(notes), "div3");
}

TEST_F(WindowTest, TheOpenFileDialogMakesItsChoiceTheSelectionOrCancelsIt) {
    const std::string a = Files.Add("a.avi", "div3");
    const std::string b = Files.Add("b.avi", "DIV3");
    const TRunningWindow program;
    const std::vector<HWND> children = ChildrenOf(program.Main());

    Click(children[Button1]);
    const HWND dialog = program.WaitForBox();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(::GetWindowLongPtrW(dialog, GWL_STYLE) & WS_THICKFRAME, 0) << "it can be resized";
    const HWND readOnlyBox = ::GetDlgItem(dialog, chx1);
    EXPECT_TRUE(readOnlyBox == nullptr || !::IsWindowVisible(readOnlyBox));
    const HWND types = ::GetDlgItem(dialog, cmb1);
    ASSERT_EQ(::SendMessageW(types, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageW(types, CB_GETCURSEL, 0, 0), 0);
    for (WPARAM i = 0; i < 2; ++i) {
        wchar_t text[256] = {};
        ::SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        const TFileFilter& filter = OpenDialogFilters[i];
        EXPECT_EQ(text, Wide(std::string(filter.Name) + " (" + filter.Pattern + ")"));
    }

    // Typed into the name box: first the folder to go to, then two of its files.
    HWND name = ::GetDlgItem(dialog, cmb13);
    if (name == nullptr) {
        name = ::GetDlgItem(dialog, edt1);
    }
    ASSERT_NE(name, nullptr);
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(Files.Path()).c_str()));
    Click(::GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(name).empty(); }));
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\"b.avi\" \"a.avi\""));
    Click(::GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(children[Button2]) != FALSE; }));
    ASSERT_TRUE(program.WaitUntilIdle());

    const TShownReport report = RunAndRead(program);
    EXPECT_EQ(report.Report,
              L"Before processing there were 1 'captured' files and 1 'new compressed' files.\r\n"
              L"1 files were processed correctly.\r\n1 files already had the right format.\r\n");
    EXPECT_EQ(report.Details, L"b.avi: DIV3, already right\r\na.avi: div3 -> DIV3");

    Click(children[Button1]);
    const HWND again = program.WaitForBox();
    ASSERT_NE(again, nullptr);
    Click(::GetDlgItem(again, IDCANCEL));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(children[Button2]); }));
    EXPECT_TRUE(program.WaitUntilIdle());
}

// fourmend.exe joins the pieces of a run that agree through Join... in its report box: the save
// dialog names the file, which the program's own join writes with the run's code, and the join's
// report names it with its size and frames.
TEST_F(WindowTest, JoinInTheReportBoxJoinsThePiecesIntoTheFileNamed) {
    const std::vector<std::string> pieces = {Files.Path() + "\\a.avi", Files.Path() + "\\b.avi"};
    WriteBytes(pieces[0], AviPieceBytes({.Chunks = FrameChunks(6, 40, 5)}));
    WriteBytes(pieces[1], AviPieceBytes({.Code = "div3", .Chunks = FrameChunks(8, 40, 5)}));
    const TRunningWindow program(pieces);

    Click(ChildrenOf(program.Main())[Button2]);
    const HWND report = program.WaitForBox();
    ASSERT_NE(report, nullptr);
    const TShownReport shown = ReadAndCloseReport(report, true);
    EXPECT_EQ(shown.JoinCaption, L"Join...");
    EXPECT_TRUE(shown.JoinCaptionFits);
    EXPECT_TRUE(shown.JoinLeftOfDetails);

    const HWND dialog = program.WaitForBox(report);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog), L"Save the Joined File As");
    HWND name = ::GetDlgItem(dialog, cmb13);
    if (name == nullptr) {
        name = ::GetDlgItem(dialog, edt1);
    }
    ASSERT_NE(name, nullptr);
    const std::string whole = Files.Path() + "\\whole.avi";
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(whole).c_str()));
    Click(::GetDlgItem(dialog, IDOK));

    const HWND message = program.WaitForBox(dialog);
    ASSERT_NE(message, nullptr);
    const TShownMessage joined = ReadAndCloseMessage(message);
    EXPECT_TRUE(program.WaitUntilIdle());
    ASSERT_TRUE(std::filesystem::exists(Wide(whole)));
    const auto size = std::filesystem::file_size(Wide(whole));
    EXPECT_TRUE(
        joined.Text.starts_with(L"whole.avi: " + std::to_wstring(size) + L" bytes, 14 frames, "))
        << Utf8FromWide(joined.Text);
    EXPECT_FALSE(joined.Icon);
    EXPECT_EQ(TAviFolder::CodeOf(whole), "DIV3");
}

// The third name is too long for its outcome to show beside it: the details show it with its
// middle cut out, and a copy holds it whole.
TEST_F(WindowTest, CtrlCCopiesTheReportOrTheDetailsLinesChosen) {
    const std::string longName = "the summer holidays at the lake, evening, part 01.avi";
    const std::wstring c = L"the summer holidays at the lake, evening, part 01.avi: div3 -> DIV3";
    Files.Add("a.avi", "div3");
    Files.Add("b.avi", "XVID");
    Files.Add(longName, "div3");
    const TRunningWindow program({"a.avi", "b.avi", longName}, Files.Path());
    Click(ChildrenOf(program.Main())[Button2]);
    const HWND box = program.WaitForBox();
    ASSERT_NE(box, nullptr);
    ::SetForegroundWindow(box);
    const HWND list = ::GetDlgItem(box, IDC_REPORT_DETAILS);
    const std::wstring report =
        L"Before processing there were 0 'captured' files and 2 'new compressed' files.\r\n"
        L"2 files were processed correctly.\r\n1 files were no valid div3-files.\r\n";
    // The clipboard once it is not what it was before the keys were pressed.
    const auto copied = [](const std::wstring& before) {
        std::wstring now;
        WaitUntil([&] { return (now = ClipboardText()) != before; }, std::chrono::seconds(5));
        return now;
    };

    // The report alone, as the box shows it, whichever button has the focus.
    SetClipboardText(L"before");
    PressCtrlAnd('C');
    EXPECT_EQ(copied(L"before"), report);

    Click(::GetDlgItem(box, IDC_REPORT_DETAILS_BUTTON));
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(list) != FALSE; }));
    SetClipboardText(L"before");
    PressCtrlAnd(VK_INSERT);
    EXPECT_EQ(copied(L"before"), report);

    // In the details, the lines chosen there, one a line.
    // Tab reaches the list after the buttons.
    for (int press = 0; press < 2 && FocusOf(program) != list; ++press) {
        const HWND before = FocusOf(program);
        PressTab(program);
        WaitUntil([&] { return FocusOf(program) != before; });
    }
    ASSERT_EQ(FocusOf(program), list);
    ChooseLines(program, list, {1, 2});
    PressCtrlAnd('C');
    EXPECT_EQ(copied(report), L"b.avi: XVID, not a DIV3/div3 file\r\n" + c);
    ChooseLines(program, list, {0});
    PressCtrlAnd('C');
    EXPECT_EQ(copied(L"b.avi: XVID, not a DIV3/div3 file\r\n" + c), L"a.avi: div3 -> DIV3");
    PressCtrlAnd('A');
    PressCtrlAnd('C');
    EXPECT_EQ(copied(L"a.avi: div3 -> DIV3"),
              L"a.avi: div3 -> DIV3\r\nb.avi: XVID, not a DIV3/div3 file\r\n" + c);
    // With no line chosen there is nothing to copy, and the clipboard keeps what it had.
    ChooseLines(program, list, {});
    PressCtrlAnd('C');
    ::Sleep(300);
    EXPECT_EQ(ClipboardText(), L"a.avi: div3 -> DIV3\r\nb.avi: XVID, not a DIV3/div3 file\r\n" + c);

    Click(::GetDlgItem(box, IDOK));
    EXPECT_TRUE(program.WaitUntilIdle());
}

} // namespace
} // namespace fourmend
