// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HeaderVerdict.h"
#include "MediaFormat.h"

#include <cstdint>
#include <optional>
#include <span>

namespace fourmend {

// How many bytes of a file the header is first read in: the usual header, a few hundred bytes,
// ffmpeg's of video and audio, about 8.9 KB with the room it keeps for indexes, and most others
// fit, so that one read gives the code and the format of nearly every file.
inline constexpr std::uint64_t FirstHeaderRead = 16 * 1024;

// The most bytes of a file ever read to find its code, whatever the header's sizes say.
inline constexpr std::uint64_t MaxHeaderBytes = 1024 * 1024;

struct TAviHeaderScan {
    // None until the scan has the bytes it needs: scan again with the first BytesNeeded bytes of
    // the file. Never hvTooShort, which the file's size says before any scan.
    std::optional<THeaderVerdict> Verdict = THeaderVerdict::hvDamaged;
    // With hvCode: where the video stream's handler code lies.
    std::uint64_t CodeOffset = 0;
    std::uint64_t BytesNeeded = 0;
    // With hvCode: what the header list says of the video and the first audio stream, once the
    // whole list was read; none when the list is damaged past the video stream's header or goes
    // on past MaxHeaderBytes, which leaves the code readable all the same.
    std::optional<TMediaFormat> Format;
};

// Finds the handler code of the first video stream in the header list ("hdrl") of an AVI file,
// from `head`, the first bytes of a file of `fileSize` bytes. Each chunk of the header must lie
// within the file and within the chunk that holds it. The first RIFF chunk may end before the
// file does (OpenDML files go on with further RIFF chunks, so that its size says nothing of the
// file's) and after it (a recording whose copy broke off after its header). Reads no byte
// outside `head`; asks for more (no verdict yet, at least twice as many bytes each time, at most
// MaxHeaderBytes) when the header goes on past it. Once the code is found, the rest of the header
// list is read for the format: the main header's frame time, the video stream's rate, scale and
// bitmap header, and the first audio stream's wave format.
TAviHeaderScan ScanAviHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize);

} // namespace fourmend
