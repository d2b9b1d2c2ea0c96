#include "HandlerCode.h"

namespace fourmend {

THandlerCode TargetCode(TConversionMode mode) {
    return mode == TConversionMode::cmCaptured ? CapturedCode : NewCompressedCode;
}

std::optional<THandlerCode> ClassifyCode(TConversionMode mode, const THandlerCode& codeFound,
                                         TBatchTally& tally) {
    const THandlerCode target = TargetCode(mode);
    const THandlerCode other = mode == TConversionMode::cmCaptured ? NewCompressedCode : CapturedCode;
    auto& targetCounter =
        mode == TConversionMode::cmCaptured ? tally.CapturedBefore : tally.NewCompressedBefore;
    auto& otherCounter =
        mode == TConversionMode::cmCaptured ? tally.NewCompressedBefore : tally.CapturedBefore;

    if (codeFound == other) {
        ++otherCounter;
        return target;
    }
    if (codeFound == target) {
        ++targetCounter;
        ++tally.AlreadyRight;
        return std::nullopt;
    }
    ++tally.NotValid;
    return std::nullopt;
}

} // namespace fourmend
