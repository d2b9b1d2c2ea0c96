// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AviBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fourmend::testing {

// Files whose header is laid out otherwise than usual, or that are no AVI files at all, each
// holding "div3" at the usual offset or elsewhere: the audio stream first (its video's code at
// offset 214), a JUNK chunk first ("DIV3" at 3120), audio only, no AVI file, and a header list
// that runs past the file's end.
struct THeaderPlacementFiles {
    static constexpr std::uint64_t AudioFirstOffset = 214;
    static constexpr std::uint64_t JunkFirstOffset = 3120;

    TBytes Movie = List("movi", {Chunk("00dc", Pattern(300))});
    TBytes AudioFirst =
        Riff("AVI ",
             {List("hdrl", {MainHeader(), StreamList("auds", "\x01"), StreamList("vids", "div3")}),
              Movie});
    TBytes JunkFirst = Riff("AVI ", {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(3000)),
                                                   StreamList("vids", "DIV3")}),
                                     Movie});
    TBytes AudioOnly =
        Riff("AVI ", {List("hdrl", {MainHeader(), StreamList("auds", "div3")}), Movie});
    TBytes NotAvi = WithCodeAt(AviBytes("div3"), 0, "RIFX");
    TBytes Damaged = WithCodeAt(AviBytes("div3"), 16, "\xFF\xFF\x00\x00");

    // Their names, in the order the tests take them.
    std::vector<std::string> Names = {"audio-first.avi", "junk-first.avi", "audio-only.avi",
                                      "text.avi", "damaged.avi"};

    // Adds each under its name to `files`, which has an AddFile(name, bytes).
    template <typename TFiles> void AddTo(TFiles& files) const {
        files.AddFile("audio-first.avi", AudioFirst);
        files.AddFile("junk-first.avi", JunkFirst);
        files.AddFile("audio-only.avi", AudioOnly);
        files.AddFile("text.avi", NotAvi);
        files.AddFile("damaged.avi", Damaged);
    }
};

} // namespace fourmend::testing
