// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HandlerCode.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

struct TClassifyCase {
    TConversionMode Mode;
    THandlerCode Found;
    TBatchTally Counted;
    std::optional<THandlerCode> ToWrite;
};

const THandlerCode MixedCase = {'D', 'i', 'v', '3'};
const THandlerCode UpperVariant = {'D', 'I', 'V', 'X'};
const THandlerCode OtherCodec = {'X', 'V', 'I', 'D'};
const THandlerCode Zeros = {0, 0, 0, 0};

TEST(ClassifyCode, CountsEachFileAndChoosesTheCodeToWrite) {
    using enum TConversionMode;
    const std::vector<TClassifyCase> cases = {
        {cmCaptured, NewCompressedCode, {.NewCompressedBefore = 1}, CapturedCode},
        {cmCaptured, CapturedCode, {.CapturedBefore = 1, .AlreadyRight = 1}, std::nullopt},
        {cmCaptured, MixedCase, {.NotValid = 1}, std::nullopt},
        {cmCaptured, UpperVariant, {.NotValid = 1}, std::nullopt},
        {cmCaptured, OtherCodec, {.NotValid = 1}, std::nullopt},
        {cmCaptured, Zeros, {.NotValid = 1}, std::nullopt},
        {cmNewCompressed, CapturedCode, {.CapturedBefore = 1}, NewCompressedCode},
        {cmNewCompressed,
         NewCompressedCode,
         {.NewCompressedBefore = 1, .AlreadyRight = 1},
         std::nullopt},
        {cmNewCompressed, MixedCase, {.NotValid = 1}, std::nullopt},
        {cmNewCompressed, OtherCodec, {.NotValid = 1}, std::nullopt},
        {cmNewCompressed, Zeros, {.NotValid = 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Found.begin(), c.Found.end()) +
                     (c.Mode == cmCaptured ? " captured" : " new compressed"));
        TBatchTally tally;
        EXPECT_EQ(ClassifyCode(c.Mode, c.Found, tally), c.ToWrite);
        EXPECT_EQ(tally, c.Counted);
    }
}

TEST(ClassifyCode, AddsToTheCountsAlreadyThere) {
    TBatchTally tally{.CapturedBefore = 4, .AlreadyRight = 2, .NotValid = 7};
    ClassifyCode(TConversionMode::cmCaptured, CapturedCode, tally);
    EXPECT_EQ(tally, (TBatchTally{.CapturedBefore = 5, .AlreadyRight = 3, .NotValid = 7}));
}

} // namespace
} // namespace fourmend
