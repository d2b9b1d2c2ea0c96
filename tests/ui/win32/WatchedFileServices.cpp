// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WatchedFileServices.h"

namespace fourmend::testing {

void TWatchedFileServices::Before(TCall /*call*/) {
    ++Calls;
    // The cursor shown on the screen: a run calls from a thread of its own, whose GetCursor()
    // knows nothing of the window's.
    CURSORINFO shown{};
    shown.cbSize = sizeof shown;
    ::GetCursorInfo(&shown);
    if (::IsWindowEnabled(Window) || shown.hCursor != ::LoadCursorW(nullptr, IDC_WAIT)) {
        ++CallsWhileNotBusy;
    }
}

} // namespace fourmend::testing
