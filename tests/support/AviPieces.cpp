// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AviPieces.h"

namespace fourmend::testing {

namespace {

// Builds a small AVI in memory from a piece's shape. Each chunk goes into the movie list and, in
// the same step, into a parallel index table, so the entries keep the chunks' order. The header
// list, the movie list and the optional index are then wrapped in one RIFF chunk.
void PutWord(TBytes& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

void PutCode(TBytes& bytes, std::string_view code) {
    bytes.insert(bytes.end(), code.begin(), code.end());
}

} // namespace

TBytes FrameBytes(const TPieceShape& shape, int frame) {
    // Sizes grow by three bytes a frame, so even and odd ones alternate: 37, 40, 43.
    TBytes bytes(static_cast<std::size_t>(37 + frame * 3));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The sum wraps at 256, and with seed 1 the data of frame 2 starts at 31 + 14 = 45.
        bytes[i] = static_cast<std::uint8_t>(shape.Seed * 31 + frame * 7 + i);
    }
    return bytes;
}

TBytes PieceBytes(const TPieceShape& shape) {
    const TBytes header =
        shape.Audio ? List("hdrl", {MainHeader(), VideoStreamList(shape.Code, shape.Video),
                                    AudioStreamList(*shape.Audio)})
                    : List("hdrl", {MainHeader(), VideoStreamList(shape.Code, shape.Video)});
    TBytes movie;
    PutCode(movie, "movi");
    TBytes index;
    const auto add = [&](std::string_view code, const TBytes& data, bool key) {
        PutCode(index, code);
        PutWord(index, key ? 0x10 : 0);
        // Taken before the chunk is appended, so it is the distance of the chunk's header from the
        // "movi" code: 4 for the first frame.
        PutWord(index, static_cast<std::uint32_t>(movie.size()));
        PutWord(index, static_cast<std::uint32_t>(data.size()));
        const TBytes chunk = Chunk(code, data);
        movie.insert(movie.end(), chunk.begin(), chunk.end());
    };
    for (int frame = 0; frame < shape.Frames; ++frame) {
        add("00dc", FrameBytes(shape, frame), frame % 5 == 0);
        if (shape.Audio) {
            add("01wb", TBytes(418, static_cast<std::uint8_t>(frame)), true);
        }
    }
    TBytes body;
    PutCode(body, "AVI ");
    for (const TBytes& part : {header, Chunk("LIST", movie)}) {
        body.insert(body.end(), part.begin(), part.end());
    }
    if (shape.Index) {
        const TBytes indexChunk = Chunk("idx1", index);
        body.insert(body.end(), indexChunk.begin(), indexChunk.end());
    }
    return Chunk("RIFF", body);
}

} // namespace fourmend::testing
