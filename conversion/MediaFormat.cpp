// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MediaFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>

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

std::string FrameRateText(const TMediaFormat& format, const TTextCatalogue& texts,
                          TRatePrint print) {
    if (!HasFrameRate(format)) {
        return texts.Text("unknown frame rate");
    }
    return FormatText(texts.Text("%s fps"), {FrameRateNumber(format.Rate, format.Scale, print)});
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

std::string DifferencesText(unsigned differences, const char* conjunction,
                            const TTextCatalogue& texts) {
    std::vector<std::string> names;
    for (const auto& [bit, name] :
         {std::pair{fdFrameSize, N_("frame size")}, std::pair{fdFrameRate, N_("frame rate")},
          std::pair{fdCompression, N_("video compression")},
          std::pair{fdAudio, N_("audio format")}}) {
        if ((differences & bit) != 0) {
            names.push_back(texts.Text(name));
        }
    }
    return ListedItems(names, conjunction, texts);
}

std::string DescribeFormat(const TMediaFormat& format, const TTextCatalogue& texts,
                           TRatePrint ratePrint) {
    const std::string rate = FrameRateText(format, texts, ratePrint);
    // Translators: frame size, frame rate ("25 fps"), then the video's compression code.
    std::string text = FormatText(texts.Text("%sx%s, %s, video %s"),
                                  {std::to_string(format.Width), std::to_string(format.Height),
                                   rate, DescribeCode(format.Compression)});
    if (!format.Audio) {
        return text + texts.Text(", no audio");
    }
    const TAudioFormat& audio = *format.Audio;
    // Translators: the audio's format tag, channels, sample rate, bits per sample and block
    // alignment.
    return text + FormatText(texts.Text(", audio %s %s ch %s Hz %s bit align %s"),
                             {Hex4(audio.FormatTag), std::to_string(audio.Channels),
                              std::to_string(audio.SampleRate), std::to_string(audio.BitsPerSample),
                              std::to_string(audio.BlockAlign)});
}

bool FrameRatePrintsExactly(const TMediaFormat& format) {
    return !HasFrameRate(format) ||
           FrameRateNumber(format.Rate, format.Scale, TRatePrint::rpRounded) ==
               FrameRateNumber(format.Rate, format.Scale, TRatePrint::rpExact);
}

std::vector<std::string> DescribeFormats(const std::vector<const TMediaFormat*>& formats,
                                         const TTextCatalogue& texts) {
    // Each rounded rate with the first rate, in lowest terms, met under it; a rounded rate that
    // another rate is also met under prints exactly.
    using TLowestTerms = std::pair<std::uint32_t, std::uint32_t>;
    std::map<std::string, TLowestTerms> metUnder;
    std::set<std::string> ambiguous;
    std::vector<std::string> rounded(formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const TMediaFormat* format = formats[i];
        if (format == nullptr || !HasFrameRate(*format)) {
            continue;
        }
        rounded[i] = FrameRateNumber(format->Rate, format->Scale, TRatePrint::rpRounded);
        const std::uint32_t divisor = std::gcd(format->Rate, format->Scale);
        const TLowestTerms rate{format->Rate / divisor, format->Scale / divisor};
        if (const auto [met, first] = metUnder.try_emplace(rounded[i], rate);
            !first && met->second != rate) {
            ambiguous.insert(rounded[i]);
        }
    }
    std::vector<std::string> described(formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i] != nullptr) {
            described[i] = DescribeFormat(*formats[i], texts,
                                          ambiguous.contains(rounded[i]) ? TRatePrint::rpExact
                                                                         : TRatePrint::rpRounded);
        }
    }
    return described;
}

} // namespace fourmend
