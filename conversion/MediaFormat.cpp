// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MediaFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace fourmend {

namespace {

// Compression codes are compared without regard to case: "DIV3" and "div3" name one coding, and
// a set whose handler codes this program made the same must not be told it differs for the
// bitmap header's copy of the code, which it leaves as it is.
bool SameCompression(const THandlerCode& a, const THandlerCode& b) {
    const auto lower = [](std::uint8_t c) {
        return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
    };
    return std::equal(a.begin(), a.end(), b.begin(),
                      [&](std::uint8_t x, std::uint8_t y) { return lower(x) == lower(y); });
}

bool HasFrameRate(const TMediaFormat& format) {
    return format.Rate != 0 && format.Scale != 0;
}

bool SameFrameRate(const TMediaFormat& a, const TMediaFormat& b) {
    if (!HasFrameRate(a) || !HasFrameRate(b)) {
        return HasFrameRate(a) == HasFrameRate(b);
    }
    return std::uint64_t{a.Rate} * b.Scale == std::uint64_t{b.Rate} * a.Scale;
}

std::string FrameRateText(const TMediaFormat& format) {
    if (!HasFrameRate(format)) {
        return "unknown frame rate";
    }
    if (format.Rate % format.Scale == 0) {
        return std::to_string(format.Rate / format.Scale) + " fps";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f",
                  static_cast<double>(format.Rate) / format.Scale);
    std::string rate(text.data());
    while (rate.ends_with('0')) {
        rate.pop_back();
    }
    return rate + " fps";
}

std::string Hex4(std::uint16_t value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04X", static_cast<unsigned>(value));
    return "0x" + std::string(text.data());
}

} // namespace

unsigned FormatDifferences(const TMediaFormat& first, const TMediaFormat& format) {
    unsigned differences = 0;
    if (first.Width != format.Width || first.Height != format.Height) {
        differences |= fdFrameSize;
    }
    if (!SameFrameRate(first, format)) {
        differences |= fdFrameRate;
    }
    if (!SameCompression(first.Compression, format.Compression)) {
        differences |= fdCompression;
    }
    if (first.Audio != format.Audio) {
        differences |= fdAudio;
    }
    return differences;
}

std::string DifferencesText(unsigned differences, const char* conjunction) {
    std::vector<const char*> names;
    for (const auto& [bit, name] :
         {std::pair{fdFrameSize, "frame size"}, std::pair{fdFrameRate, "frame rate"},
          std::pair{fdCompression, "video compression"}, std::pair{fdAudio, "audio format"}}) {
        if ((differences & bit) != 0) {
            names.push_back(name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? std::string(" ") + conjunction + " " : ", ";
        }
        text += names[i];
    }
    return text;
}

std::string DescribeFormat(const TMediaFormat& format) {
    std::string text = std::to_string(format.Width) + "x" + std::to_string(format.Height) + ", " +
                       FrameRateText(format) + ", video " + DescribeCode(format.Compression);
    if (!format.Audio) {
        return text + ", no audio";
    }
    const TAudioFormat& audio = *format.Audio;
    return text + ", audio " + Hex4(audio.FormatTag) + " " + std::to_string(audio.Channels) +
           " ch " + std::to_string(audio.SampleRate) + " Hz " +
           std::to_string(audio.BitsPerSample) + " bit align " + std::to_string(audio.BlockAlign);
}

} // namespace fourmend
