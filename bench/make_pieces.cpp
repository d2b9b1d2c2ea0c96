// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes AVI files for the join's benchmark, quickly and without an encoder: each a DIV3 video
// stream of 640x480 at 25 frames a second and a PCM sound stream, their chunks interleaved, with
// an idx1 index, a keyframe every 25 frames. The frames hold bytes of no meaning: a join copies
// them as they are. Usage: make_pieces MEGABYTES FILE...

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Appends the value lowest byte first, as RIFF files store numbers, whatever the machine's own
// order: 40000 (0x9C40) becomes 40 9C 00 00.
void Word(TBytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void Half(TBytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Copies exactly four bytes, so a shorter code needs its space, as in "AVI ".
void Code(TBytes& bytes, const char* code) {
    bytes.insert(bytes.end(), code, code + 4);
}

// The size field counts the data alone. Odd data gets a zero byte that the size leaves out, so
// that the next chunk starts at an even offset: 3 bytes of data give size 3 and a chunk of 12
// bytes.
TBytes Chunk(const char* code, const TBytes& data) {
    TBytes bytes;
    Code(bytes, code);
    Word(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        bytes.push_back(0);
    }
    return bytes;
}

// The type is part of the list's data, so a list without chunks has size 4.
TBytes List(const char* type, const std::vector<TBytes>& chunks) {
    TBytes data;
    Code(data, type);
    for (const TBytes& chunk : chunks) {
        data.insert(data.end(), chunk.begin(), chunk.end());
    }
    return Chunk("LIST", data);
}

// Both sizes must stay even: WritePiece writes these chunks without Chunk's padding, and its size
// and offset sums count none.
constexpr std::uint32_t FrameBytes = 200'000;
constexpr std::uint32_t SoundBytes = 44100 * 4 / 25; // 16-bit stereo, one frame's worth

TBytes Header(std::uint32_t frames) {
    TBytes main;
    Word(main, 40000);
    Word(main, (FrameBytes + SoundBytes) * 25);
    Word(main, 0);
    Word(main, 0x10); // has an index
    Word(main, frames);
    Word(main, 0);
    Word(main, 2);
    Word(main, FrameBytes);
    Word(main, 640);
    Word(main, 480);
    // Zeros fill the reserved fields up to the header's fixed 56 bytes.
    main.resize(56, 0);

    TBytes video;
    Code(video, "vids");
    Code(video, "DIV3");
    video.resize(20, 0);
    Word(video, 1);  // scale
    Word(video, 25); // rate
    Word(video, 0);
    Word(video, frames);
    Word(video, FrameBytes);
    Word(video, 0xFFFFFFFF);
    Word(video, 0);
    video.resize(56, 0);
    TBytes bitmap;
    Word(bitmap, 40);
    Word(bitmap, 640);
    Word(bitmap, 480);
    Half(bitmap, 1);
    Half(bitmap, 24);
    Code(bitmap, "DIV3");
    Word(bitmap, 640 * 480 * 3);
    bitmap.resize(40, 0);

    TBytes audio;
    Code(audio, "auds");
    Word(audio, 0);
    audio.resize(20, 0);
    Word(audio, 4);         // scale: a block of 4 bytes
    Word(audio, 44100 * 4); // rate
    Word(audio, 0);
    // The stream's length counts blocks of 4 bytes, not bytes: each frame adds 7056 / 4 = 1764.
    Word(audio, frames * SoundBytes / 4);
    Word(audio, SoundBytes);
    Word(audio, 0xFFFFFFFF);
    Word(audio, 4);
    audio.resize(56, 0);
    TBytes wave;
    Half(wave, 1);
    Half(wave, 2);
    Word(wave, 44100);
    Word(wave, 44100 * 4);
    Half(wave, 4);
    Half(wave, 16);

    return List("hdrl",
                {Chunk("avih", main), List("strl", {Chunk("strh", video), Chunk("strf", bitmap)}),
                 List("strl", {Chunk("strh", audio), Chunk("strf", wave)})});
}

bool WritePiece(const std::string& path, std::uint64_t megabytes, unsigned seed) {
    // A frame costs 200000 + 7056 bytes of data and 16 of chunk headers, so 100 megabytes give
    // 100000000 / 207072 = 482 frames. The file header and the index come on top.
    const auto frames =
        static_cast<std::uint32_t>(megabytes * 1000 * 1000 / (FrameBytes + SoundBytes + 16));
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const TBytes header = Header(frames);
    // The sizes are worked out before anything is written, so the file goes out in one pass
    // without seeking back. The 4 is the "movi" type.
    const std::uint64_t movie = 4 + std::uint64_t{frames} * (8 + FrameBytes + 8 + SoundBytes);
    // Two index entries of 16 bytes for each frame, one for video and one for sound.
    const std::uint64_t index = std::uint64_t{frames} * 2 * 16;
    const std::uint64_t riff = 4 + header.size() + 8 + movie + 8 + index;
    TBytes start;
    Code(start, "RIFF");
    Word(start, static_cast<std::uint32_t>(riff));
    Code(start, "AVI ");
    start.insert(start.end(), header.begin(), header.end());
    Code(start, "LIST");
    Word(start, static_cast<std::uint32_t>(movie));
    Code(start, "movi");
    std::fwrite(start.data(), 1, start.size(), file);

    TBytes frame(8 + FrameBytes);
    // The seed makes the filler differ between files. It is generated once and reused for every
    // frame, which keeps writing fast.
    std::uint32_t state = seed * 2654435761U + 1;
    for (std::size_t i = 8; i < frame.size(); ++i) {
        state = state * 1664525 + 1013904223;
        frame[i] = static_cast<std::uint8_t>(state >> 24);
    }
    std::memcpy(frame.data(), "00dc", 4);
    std::memcpy(frame.data() + 4, &FrameBytes, 4);
    TBytes sound(8 + SoundBytes, 0);
    std::memcpy(sound.data(), "01wb", 4);
    std::memcpy(sound.data() + 4, &SoundBytes, 4);
    TBytes entries;
    // Index offsets count from the "movi" type, so the first chunk is at 4, its sound at 200012
    // and the next frame at 207076.
    std::uint32_t offset = 4;
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::memcpy(frame.data() + 8, &i, 4); // each frame its own bytes
        std::fwrite(frame.data(), 1, frame.size(), file);
        std::fwrite(sound.data(), 1, sound.size(), file);
        Code(entries, "00dc");
        Word(entries, i % 25 == 0 ? 0x10 : 0);
        Word(entries, offset);
        Word(entries, FrameBytes);
        offset += 8 + FrameBytes;
        Code(entries, "01wb");
        // Every sound chunk is marked as a keyframe, since PCM can be played from any block.
        Word(entries, 0x10);
        Word(entries, offset);
        Word(entries, SoundBytes);
        offset += 8 + SoundBytes;
    }
    const TBytes indexChunk = Chunk("idx1", entries);
    std::fwrite(indexChunk.data(), 1, indexChunk.size(), file);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_pieces MEGABYTES FILE...\n");
        return 2;
    }
    const std::uint64_t megabytes = std::strtoull(argv[1], nullptr, 10);
    for (int i = 2; i < argc; ++i) {
        // The argument's position is the seed, so each file named gets a different one. The first
        // failure ends the run and leaves the files already written.
        if (!WritePiece(argv[i], megabytes, static_cast<unsigned>(i))) {
            std::perror(argv[i]);
            return 1;
        }
    }
    return 0;
}
