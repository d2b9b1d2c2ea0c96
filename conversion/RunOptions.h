#pragma once

#include "HandlerCode.h"

namespace fourmend {

struct TRunOptions {
    TConversionMode Mode = TConversionMode::cmCaptured;
    bool KeepFileDate = false;
    bool ProcessReadOnly = false;
};

} // namespace fourmend
