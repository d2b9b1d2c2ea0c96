// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend::testing {

// The one place the tests make AVI files and read their code back. The files are built from the
// RIFF structure itself: chunks of a four-character code, a 32-bit little-endian size and data
// padded to even, and lists, chunks whose data is a type and further chunks.

using TBytes = std::vector<std::uint8_t>;

// A chunk holding `data`, with the padding byte an odd size takes.
TBytes Chunk(std::string_view id, const TBytes& data);
// A chunk that says it holds `size` bytes and holds `data`, whatever their number: for sizes that
// run past what follows.
TBytes ChunkSaying(std::string_view id, std::uint32_t size, const TBytes& data);
// A list of `type` holding `chunks` one after the other.
TBytes List(std::string_view type, std::initializer_list<TBytes> chunks);
// `list` (a list as List makes it) with `chunk` added at its end, its size grown to hold it.
TBytes WithChunk(const TBytes& list, const TBytes& chunk);
// A RIFF file of `form` holding `chunks`, its size that of the whole.
TBytes Riff(std::string_view form, std::initializer_list<TBytes> chunks);
// The main AVI header ("avih"), 56 bytes.
TBytes MainHeader();
// What the header says of a video stream: its bitmap header's size and compression, and its
// rate and scale (frames a second as rate / scale).
struct TVideoShape {
    std::int32_t Width = 640;
    std::int32_t Height = 480;
    std::uint32_t Rate = 25;
    std::uint32_t Scale = 1;
    std::string_view Compression = "DIV3";
};

// What the header says of an audio stream: its wave format (MPEG layer 3, stereo, by default).
struct TAudioShape {
    std::uint16_t FormatTag = 0x55;
    std::uint16_t Channels = 2;
    std::uint32_t SampleRate = 44100;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t BlockAlign = 1;
};

// A stream list: the stream header ("strh", 56 bytes) of `type` ("vids", "auds") with `code` as
// its handler, and a stream format ("strf") of the size a video or audio stream's has, filled in
// as the default shapes have it.
TBytes StreamList(std::string_view type, std::string_view code);
// A video stream's list of that shape, with `code` as its handler.
TBytes VideoStreamList(std::string_view code, const TVideoShape& shape = {});
// An audio stream's list of that shape.
TBytes AudioStreamList(const TAudioShape& shape = {});
// `count` bytes of a recognisable pattern, as the movie data.
TBytes Pattern(std::size_t count);

// A small AVI file laid out the usual way: a header list with the main header and one video
// stream, whose handler is `code` at the handler-code offset, then the movie data, `size` bytes
// in all. A smaller `size` than the header's cuts it short there.
TBytes AviBytes(std::string_view code, std::size_t size = 512);

// An AVI file of `size` bytes: a header list with the main header, the video stream of `video`
// and, when given, an audio stream of `audio`, then the movie data.
TBytes AviBytesShaped(std::string_view code, const TVideoShape& video,
                      const std::optional<TAudioShape>& audio, std::size_t size = 1024);

// The bytes of the usual header, up to the movie data's list: the smallest whole AVI file.
inline constexpr std::size_t UsualHeaderSize = 212;

// `bytes` with `code` written over the handler-code offset: how a rewritten file is to look.
TBytes WithCode(TBytes bytes, std::string_view code);
// The same at `offset`.
TBytes WithCodeAt(TBytes bytes, std::size_t offset, std::string_view code);

// The four bytes at the handler-code offset, as text.
std::string CodeIn(const TBytes& bytes);
// Where the first video stream header holding `code` keeps it, found by the bytes "vids" and the
// code side by side rather than by reading the header; nothing when no such bytes are there.
std::optional<std::size_t> VideoCodeOffsetIn(const TBytes& bytes, std::string_view code);

} // namespace fourmend::testing
