// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SelectionHandOver.h"

namespace fourmend {

namespace {

// One per session: whoever creates it first collects.
constexpr wchar_t ClaimName[] = L"Local\\Fourmend.SelectionHandOver";
constexpr DWORD SharedSize = sizeof(LONG64);
// The message-only window that the collecting program receives the files by.
constexpr wchar_t ClassName[] = L"Fourmend.SelectionHandOver";
// Marks a WM_COPYDATA as a list of files: their UTF-8 paths, each ended by NUL.
constexpr ULONG_PTR FilesTag = 0x46524D44;
// How long a program started at the same moment waits for the collecting one to be ready: a
// hundred programs starting at once keep a machine busy for seconds.
constexpr int WaitSteps = 300;
constexpr DWORD WaitStepMilliseconds = 100;
// The collecting window only notes the files and takes them between its messages; it answers
// within this time unless it hangs.
constexpr UINT DeliveryMilliseconds = 30000;

std::vector<std::string> FilesFrom(const COPYDATASTRUCT& data) {
    std::vector<std::string> files;
    const auto* bytes = static_cast<const char*>(data.lpData);
    std::string file;
    for (DWORD i = 0; i < data.cbData; ++i) {
        if (bytes[i] == '\0') {
            files.push_back(std::move(file));
            file.clear();
        } else {
            file += bytes[i];
        }
    }
    return files;
}

} // namespace

TSelectionHandOver::TSelectionHandOver(HINSTANCE instance,
                                       std::function<bool(std::vector<std::string>)> receive)
    : Instance(instance), Receive(std::move(receive)) {
    Claim.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, SharedSize,
                                   ClaimName));
    if (!Claim || GetLastError() == ERROR_ALREADY_EXISTS) {
        Stop();
        return;
    }
    Shared =
        static_cast<volatile LONG64*>(MapViewOfFile(Claim.get(), FILE_MAP_WRITE, 0, 0, SharedSize));
    if (Shared == nullptr) {
        Stop();
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ClassName;
    RegisterClassExW(&windowClass);
    Window = CreateWindowExW(0, ClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                             this);
    if (Window == nullptr) {
        Stop();
        return;
    }
    InterlockedExchange64(Shared, static_cast<LONG64>(reinterpret_cast<INT_PTR>(Window)));
}

TSelectionHandOver::~TSelectionHandOver() {
    Stop();
}

void TSelectionHandOver::Stop() {
    if (Shared != nullptr) {
        InterlockedExchange64(Shared, 0);
        UnmapViewOfFile(const_cast<LONG64*>(Shared));
        Shared = nullptr;
    }
    if (Window != nullptr) {
        DestroyWindow(Window);
        Window = nullptr;
        UnregisterClassW(ClassName, Instance);
    }
    Claim.reset();
}

LRESULT CALLBACK TSelectionHandOver::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* handOver =
        reinterpret_cast<TSelectionHandOver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (handOver == nullptr || handOver->Window != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_COPYDATA: {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        return data.dwData == FilesTag && handOver->Receive(FilesFrom(data)) ? TRUE : FALSE;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool TSelectionHandOver::HandOver(const std::vector<std::string>& files) {
    std::string bytes;
    for (const auto& file : files) {
        bytes += file;
        bytes += '\0';
    }
    const COPYDATASTRUCT data{FilesTag, static_cast<DWORD>(bytes.size()), bytes.data()};
    for (int step = 0; step < WaitSteps; ++step) {
        // While the claim is gone, no program collects any more.
        const TOwnedHandle claim(OpenFileMappingW(FILE_MAP_READ, FALSE, ClaimName));
        if (!claim) {
            return false;
        }
        LONG64 handle = 0;
        if (const auto* shared = static_cast<const volatile LONG64*>(
                MapViewOfFile(claim.get(), FILE_MAP_READ, 0, 0, SharedSize))) {
            handle = *shared;
            UnmapViewOfFile(const_cast<LONG64*>(shared));
        }
        if (handle != 0) {
            const auto collector = reinterpret_cast<HWND>(static_cast<INT_PTR>(handle));
            DWORD_PTR taken = FALSE;
            return SendMessageTimeoutW(collector, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                       SMTO_NORMAL, DeliveryMilliseconds, &taken) != 0 &&
                   taken == TRUE;
        }
        Sleep(WaitStepMilliseconds);
    }
    return false;
}

} // namespace fourmend
