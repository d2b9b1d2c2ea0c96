// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HandlerCode.h"

namespace fourmend {

struct TRunOptions {
    TConversionMode Mode = TConversionMode::cmCaptured;
    bool KeepFileDate = false;
    bool ProcessReadOnly = false;
};

} // namespace fourmend
