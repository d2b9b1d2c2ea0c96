// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Win32Toolkit.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fourmend {
namespace {

const TEnglishTexts English;

using namespace std::chrono_literals;

// A bare window that hands the toolkit its messages, as the program's window does.
class Win32ToolkitTest : public ::testing::Test {
protected:
    Win32ToolkitTest() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ClassName;
        ::RegisterClassExW(&windowClass);
        Window = ::CreateWindowExW(0, ClassName, L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Toolkit));
        Toolkit.Attach(Window);
    }
    ~Win32ToolkitTest() override {
        Toolkit.Attach(nullptr);
        ::DestroyWindow(Window);
        ::UnregisterClassW(ClassName, ::GetModuleHandleW(nullptr));
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* toolkit =
            reinterpret_cast<TWin32Toolkit*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (toolkit != nullptr && toolkit->HandleMessage(message, wParam, lParam)) {
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    static constexpr wchar_t ClassName[] = L"Win32ToolkitTest";
    TWin32Toolkit Toolkit{::GetModuleHandleW(nullptr), English, [](MSG&) { return false; }};
    HWND Window = nullptr;
};

// Requests made while others wait are each called once, in the order they are due, not in the
// order they were made.
TEST_F(Win32ToolkitTest, EveryRequestOfAfterIsCalledOnceWhenItIsDue) {
    std::vector<std::string> called;
    Toolkit.After(150ms, [&called] { called.push_back("150 ms"); });
    Toolkit.After(30ms, [&called] { called.push_back("30 ms"); });
    Toolkit.After(90ms, [&called] { called.push_back("90 ms"); });
    bool done = false;
    Toolkit.After(300ms, [&done] { done = true; });
    ASSERT_TRUE(Toolkit.HandleEventsUntil([&done] { return done; }));
    EXPECT_EQ(called, (std::vector<std::string>{"30 ms", "90 ms", "150 ms"}));

    // None fires a second time.
    done = false;
    Toolkit.After(200ms, [&done] { done = true; });
    ASSERT_TRUE(Toolkit.HandleEventsUntil([&done] { return done; }));
    EXPECT_EQ(called.size(), 3u);
}

} // namespace
} // namespace fourmend
