// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviBytes.h"

#include "HandlerCode.h"

#include <algorithm>

namespace fourmend::testing {

namespace {

// Builds small AVI files in memory from nested chunks and reads or replaces the codes in them.
// Words and codes are appended to byte vectors, Chunk and ChunkSaying put a code and a
// little-endian size before the data, and List and Riff wrap joined chunks. The stream lists and
// main header are made from these, and AviBytes and AviBytesShaped add movie data to reach the
// requested size. Fixed offsets used elsewhere here depend on the header layout staying as it is.
void AppendWord(TBytes& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

// Takes exactly four bytes whatever the length of `code`: a shorter one is filled up with zeros
// and a longer one is cut. An empty code gives four zeros, as the audio stream's handler has.
void AppendCode(TBytes& bytes, std::string_view code) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.push_back(i < code.size() ? static_cast<std::uint8_t>(code[i]) : 0);
    }
}

TBytes Joined(std::string_view type, std::initializer_list<TBytes> chunks) {
    TBytes data;
    AppendCode(data, type);
    for (const auto& chunk : chunks) {
        data.insert(data.end(), chunk.begin(), chunk.end());
    }
    return data;
}

} // namespace

TBytes ChunkSaying(std::string_view id, std::uint32_t size, const TBytes& data) {
    TBytes bytes;
    AppendCode(bytes, id);
    AppendWord(bytes, size);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

TBytes Chunk(std::string_view id, const TBytes& data) {
    TBytes bytes = ChunkSaying(id, static_cast<std::uint32_t>(data.size()), data);
    // The size word leaves out the padding: 3 bytes of data say 3 but take 12 bytes in all.
    if (data.size() % 2 != 0) {
        bytes.push_back(0);
    }
    return bytes;
}

TBytes List(std::string_view type, std::initializer_list<TBytes> chunks) {
    return Chunk("LIST", Joined(type, chunks));
}

TBytes WithChunk(const TBytes& list, const TBytes& chunk) {
    // Skips the old code and size but keeps the list's type, so `list` must hold at least 8 bytes.
    // The new size is then counted from the type onwards.
    TBytes data(list.begin() + 8, list.end());
    data.insert(data.end(), chunk.begin(), chunk.end());
    return ChunkSaying("LIST", static_cast<std::uint32_t>(data.size()), data);
}

TBytes Riff(std::string_view form, std::initializer_list<TBytes> chunks) {
    return Chunk("RIFF", Joined(form, chunks));
}

TBytes MainHeader() {
    TBytes data;
    // Microseconds per frame (25 frames a second), then zeros up to the width and height.
    AppendWord(data, 40000);
    // Puts the width at offset 32 and the height at 36 of the header's data.
    data.resize(32, 0);
    AppendWord(data, 640);
    AppendWord(data, 480);
    data.resize(56, 0);
    return Chunk("avih", data);
}

namespace {

// A stream header of 56 bytes: type, handler, then zeros but for the scale and rate.
TBytes StreamHeader(std::string_view type, std::string_view code, std::uint32_t rate,
                    std::uint32_t scale) {
    TBytes header;
    AppendCode(header, type);
    AppendCode(header, code);
    // The scale belongs at offset 20 and the rate at 24, after the two codes and 12 zero bytes.
    header.resize(20, 0);
    AppendWord(header, scale);
    AppendWord(header, rate);
    header.resize(56, 0);
    return Chunk("strh", header);
}

void AppendHalf(TBytes& bytes, std::uint16_t half) {
    bytes.push_back(static_cast<std::uint8_t>(half));
    bytes.push_back(static_cast<std::uint8_t>(half >> 8));
}

} // namespace

TBytes VideoStreamList(std::string_view code, const TVideoShape& shape) {
    // A bitmap header of 40 bytes.
    TBytes format;
    AppendWord(format, 40);
    AppendWord(format, static_cast<std::uint32_t>(shape.Width));
    AppendWord(format, static_cast<std::uint32_t>(shape.Height));
    AppendHalf(format, 1);
    AppendHalf(format, 24);
    AppendCode(format, shape.Compression);
    format.resize(40, 0);
    return List("strl",
                {StreamHeader("vids", code, shape.Rate, shape.Scale), Chunk("strf", format)});
}

TBytes AudioStreamList(const TAudioShape& shape) {
    // A wave format of 18 bytes.
    TBytes format;
    AppendHalf(format, shape.FormatTag);
    AppendHalf(format, shape.Channels);
    AppendWord(format, shape.SampleRate);
    AppendWord(format, 16000);
    AppendHalf(format, shape.BlockAlign);
    AppendHalf(format, shape.BitsPerSample);
    // The closing zero says that no extra format bytes follow, and brings the format to 18 bytes.
    AppendHalf(format, 0);
    return List("strl", {StreamHeader("auds", "", shape.SampleRate, 1), Chunk("strf", format)});
}

TBytes StreamList(std::string_view type, std::string_view code) {
    if (type == "vids") {
        return VideoStreamList(code);
    }
    TBytes list = AudioStreamList();
    // The type of any other stream, with the audio stream's handler and format.
    std::copy(type.begin(), type.end(), list.begin() + 20);
    // The list's 12 bytes and the stream header's 8 put the type at 20 and the handler at 24. The
    // copies don't check lengths, so more than four characters would run into the next field.
    std::copy(code.begin(), code.end(), list.begin() + 24);
    return list;
}

TBytes Pattern(std::size_t count) {
    TBytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

TBytes AviBytes(std::string_view code, std::size_t size) {
    constexpr std::size_t MovieListHeader = 12;
    // What remains after the headers, or 0 when they alone fill `size`. For 512 bytes it is 512 -
    // 212 - 12 = 288.
    const std::size_t movie =
        std::max(size, UsualHeaderSize + MovieListHeader) - UsualHeaderSize - MovieListHeader;
    TBytes bytes = Riff("AVI ", {List("hdrl", {MainHeader(), StreamList("vids", code)}),
                                 ChunkSaying("LIST", static_cast<std::uint32_t>(movie + 4),
                                             Joined("movi", {Pattern(movie)}))});
    // Drops the padding byte Riff adds for an odd size, or cuts a short file. With a size of 100,
    // 224 bytes are built and 100 kept, while the RIFF size still says 216.
    bytes.resize(size);
    return bytes;
}

TBytes AviBytesShaped(std::string_view code, const TVideoShape& video,
                      const std::optional<TAudioShape>& audio, std::size_t size) {
    const TBytes header =
        audio ? List("hdrl", {MainHeader(), VideoStreamList(code, video), AudioStreamList(*audio)})
              : List("hdrl", {MainHeader(), VideoStreamList(code, video)});
    constexpr std::size_t RiffHeader = 12;
    constexpr std::size_t MovieListHeader = 12;
    // Measured from the header itself, as an audio stream lengthens it: 224 bytes without audio
    // and 326 with it.
    const std::size_t used = RiffHeader + header.size() + MovieListHeader;
    const std::size_t movie = std::max(size, used) - used;
    TBytes bytes = Riff("AVI ", {header, ChunkSaying("LIST", static_cast<std::uint32_t>(movie + 4),
                                                     Joined("movi", {Pattern(movie)}))});
    bytes.resize(size);
    return bytes;
}

TBytes WithCodeAt(TBytes bytes, std::size_t offset, std::string_view code) {
    // Overwrites without growing, so `offset` plus the code's length must lie within `bytes`.
    std::copy(code.begin(), code.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

TBytes WithCode(TBytes bytes, std::string_view code) {
    return WithCodeAt(std::move(bytes), HandlerCodeOffset, code);
}

std::string CodeIn(const TBytes& bytes) {
    if (bytes.size() < MinimumFileSize) {
        return {};
    }
    const auto code = bytes.begin() + HandlerCodeOffset;
    return std::string(code, code + 4);
}

std::optional<std::size_t> VideoCodeOffsetIn(const TBytes& bytes, std::string_view code) {
    const std::string stream = "vids" + std::string(code);
    const auto found = std::search(bytes.begin(), bytes.end(), stream.begin(), stream.end());
    if (found == bytes.end()) {
        return std::nullopt;
    }
    // Steps over "vids" to the code itself. In a file from AviBytes the match is at 108, so the
    // result is 112.
    return static_cast<std::size_t>(found - bytes.begin()) + 4;
}

} // namespace fourmend::testing
