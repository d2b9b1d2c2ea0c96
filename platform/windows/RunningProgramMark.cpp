// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RunningProgramMark.h"

#include <windows.h>

namespace fourmend {

TRunningProgramMark::TRunningProgramMark()
    // A second program makes no mutex of its own but opens the first one's, which stays while
    // either runs; the setup's OpenMutexW finds it all the same.
    : Local(::CreateMutexW(nullptr, FALSE, L"Local\\Fourmend.Running")),
      Global(::CreateMutexW(nullptr, FALSE, L"Global\\Fourmend.Running")) {}

} // namespace fourmend
