// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the fuzzer's seeds into the folder given: AVI headers of the layouts the header reader
// knows, whole and damaged, so that the fuzzer starts from the structure rather than from noise.

#include "AviBytes.h"

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

using namespace fourmend::testing;

// The folder must already exist, because opening a stream creates the file but no folder. The exit
// code is 2 for a wrong argument count, 1 as soon as one seed cannot be written, and 0 once all
// are.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: avi_seed_corpus FOLDER\n";
        return 2;
    }
    const TBytes movie = List("movi", {Chunk("00dc", Pattern(40))});
    const TBytes video = StreamList("vids", "div3");
    const TBytes audio = StreamList("auds", "\x01");
    const TBytes odml = List("odml", {Chunk("dmlh", TBytes(248, 0))});
    // Each name becomes a file name in the folder, so it must be unique and hold no slash. A
    // second seed by the same name would overwrite the first, since opening the stream truncates
    // the file.
    const std::vector<std::pair<std::string, TBytes>> seeds = {
        {"usual", AviBytes("div3", 300)},
        {"video-and-audio", AviBytesShaped("div3", {}, TAudioShape{}, 400)},
        {"audio-first", Riff("AVI ", {List("hdrl", {MainHeader(), audio, video}), movie})},
        {"junk-first",
         Riff("AVI ", {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(101)), video}), movie})},
        {"two-videos", Riff("AVI ", {List("hdrl", {MainHeader(), video, video}), movie})},
        {"odml", Riff("AVI ", {List("hdrl", {MainHeader(), video, odml}), movie})},
        {"audio-only", Riff("AVI ", {List("hdrl", {MainHeader(), audio}), movie})},
        {"cut-short", AviBytes("div3", 150)},
        {"audio-list-damaged",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), video, WithChunk(audio, ChunkSaying("JUNK", 400, {}))}),
               movie})},
        {"wave", Riff("WAVE", {Chunk("fmt ", TBytes(16, 0))})},
    };
    for (const auto& [name, bytes] : seeds) {
        // Binary mode keeps a byte that happens to equal a newline from being translated on
        // platforms that do so.
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open sets the stream's fail bit and turns the write into nothing, so this one
        // check after the write catches it too.
        if (!out) {
            std::cerr << "avi_seed_corpus: cannot write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
