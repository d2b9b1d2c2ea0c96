// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FrameRate.h"
#include "HandlerCode.h"
#include "TextCatalogue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// The wave format of an audio stream, as far as an editor that appends files compares it.
struct TAudioFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SampleRate = 0;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t BlockAlign = 0;

    friend bool operator==(const TAudioFormat&, const TAudioFormat&) = default;
};

// What an editor compares before it appends one AVI file to another: the video's frame size,
// frame rate and compression, and the first audio stream's format or its absence.
struct TMediaFormat {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Frames per second as Rate / Scale; 0 / 0 when the header gives none.
    std::uint32_t Rate = 0;
    std::uint32_t Scale = 0;
    // The bitmap header's compression code, which may differ from the stream's handler code.
    THandlerCode Compression{};
    std::optional<TAudioFormat> Audio;

    friend bool operator==(const TMediaFormat&, const TMediaFormat&) = default;
};

// What two formats differ in, as bits.
enum TFormatDifference : unsigned {
    fdFrameSize = 1U,
    fdFrameRate = 2U,
    fdCompression = 4U,
    fdAudio = 8U,
};

// The TFormatDifference bits in which `format` differs from `first`. Frame rates are compared as
// fractions, so that 50 / 2 is 25 / 1; compression codes without regard to case.
unsigned FormatDifferences(const TMediaFormat& first, const TMediaFormat& format);

// "frame size", "frame size or audio format", "frame size, frame rate or video compression", with
// `conjunction` ("or", "and") before the last.
std::string DifferencesText(unsigned differences, const char* conjunction = N_("or"),
                            const TTextCatalogue& texts = TEnglishTexts());

// The format in a few words: "640x480, 25 fps, video DIV3, audio 0x0055 2 ch 44100 Hz 0 bit
// align 1", or "..., no audio"; the frame rate printed as `ratePrint` says.
std::string DescribeFormat(const TMediaFormat& format,
                           const TTextCatalogue& texts = TEnglishTexts(),
                           TRatePrint ratePrint = TRatePrint::rpRounded);

// Whether the format's frame rate prints the same rounded and exactly, so that no other rate
// rounds as it does: "25 fps" does, "29.97 fps" for 30000 / 1001 does not.
bool FrameRatePrintsExactly(const TMediaFormat& format);

// Each format of a set described, an empty text for a null one. A rate prints exactly where
// another format of the set has a different rate that rounds alike ("30000/1001 fps" beside
// "29.97 fps" for 2997 / 100), so that two rates that differ never read the same.
std::vector<std::string> DescribeFormats(const std::vector<const TMediaFormat*>& formats,
                                         const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
