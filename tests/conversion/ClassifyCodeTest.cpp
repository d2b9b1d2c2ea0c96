// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HandlerCode.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// Checks from a table how ClassifyCode judges a found code under both conversion modes, and that
// TargetCode gives the code a mode writes. The known codes swap roles with the mode, while the
// other codes tried stay not valid.
struct TClassifyCase {
    TConversionMode Mode;
    THandlerCode Found;
    TCodeVerdict Verdict;
};

// Differs from both known codes in letter case alone, so a comparison that ignored case would take
// it for one of them.
const THandlerCode MixedCase = {'D', 'i', 'v', '3'};
// Shares its first three letters with CapturedCode, which rules out matching by prefix.
const THandlerCode UpperVariant = {'D', 'I', 'V', 'X'};
const THandlerCode OtherCodec = {'X', 'V', 'I', 'D'};
const THandlerCode Zeros = {0, 0, 0, 0};

TEST(ClassifyCode, RewritesOnlyTheOtherCodeByteForByte) {
    using enum TConversionMode;
    using enum TCodeVerdict;
    const std::vector<TClassifyCase> cases = {
        {cmCaptured, NewCompressedCode, cvToRewrite},
        {cmCaptured, CapturedCode, cvAlreadyRight},
        {cmCaptured, MixedCase, cvNotValid},
        {cmCaptured, UpperVariant, cvNotValid},
        {cmCaptured, OtherCodec, cvNotValid},
        {cmCaptured, Zeros, cvNotValid},
        {cmNewCompressed, CapturedCode, cvToRewrite},
        {cmNewCompressed, NewCompressedCode, cvAlreadyRight},
        {cmNewCompressed, MixedCase, cvNotValid},
        {cmNewCompressed, OtherCodec, cvNotValid},
        {cmNewCompressed, Zeros, cvNotValid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Found.begin(), c.Found.end()) +
                     (c.Mode == cmCaptured ? " captured" : " new compressed"));
        EXPECT_EQ(ClassifyCode(c.Mode, c.Found), c.Verdict);
    }
    EXPECT_EQ(TargetCode(cmCaptured), CapturedCode);
    EXPECT_EQ(TargetCode(cmNewCompressed), NewCompressedCode);
}

} // namespace
} // namespace fourmend
