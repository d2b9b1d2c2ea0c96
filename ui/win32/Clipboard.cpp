// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Clipboard.h"

#include "OwnedHandle.h"

#include <cstring>

namespace fourmend {

namespace {

// Memory for the clipboard, freed unless the clipboard took it over.
using TGlobalMemory = TOwned<HGLOBAL, ::GlobalFree>;

// The clipboard, open for as long as this lives.
class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner) {
        for (int attempt = 0; attempt < 10 && !Opened; ++attempt) {
            Opened = OpenClipboard(owner) != FALSE;
            if (!Opened) {
                Sleep(10);
            }
        }
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    ~TOpenClipboard() {
        if (Opened) {
            CloseClipboard();
        }
    }

    bool IsOpen() const { return Opened; }

private:
    bool Opened = false;
};

} // namespace

bool PutTextOnClipboard(HWND owner, const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    TGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) {
        return false;
    }
    void* bits = GlobalLock(memory.get());
    if (bits == nullptr) {
        return false;
    }
    std::memcpy(bits, text.c_str(), bytes);
    GlobalUnlock(memory.get());

    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !EmptyClipboard() ||
        SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
        return false;
    }
    // The clipboard owns the memory now.
    memory.release();
    return true;
}

} // namespace fourmend
