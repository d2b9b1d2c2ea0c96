// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ForwardingFileServices.h"

#include <windows.h>

namespace fourmend::testing {

// Passes every call on to other file services and notes, at each, whether the window was
// disabled and the busy cursor showed, as they should while a command works.
class TWatchedFileServices final : public TForwardingFileServices {
public:
    using TForwardingFileServices::TForwardingFileServices;

    HWND Window = nullptr;
    int Calls = 0;
    int CallsWhileNotBusy = 0;

private:
    void Before(TCall call) override;
};

} // namespace fourmend::testing
