#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes small AVI files with ffmpeg's muxer into the folder given: DIV3 and div3 files, with and
# without sound, one whose audio stream comes first, and one with another codec.
set -euo pipefail
folder=$1
mkdir -p "$folder"

make() {
    local name=$1 sound=$2
    shift 2
    local audio=()
    [ "$sound" = yes ] && audio=(-f lavfi -i sine=frequency=440 -c:a pcm_s16le)
    ffmpeg -v error -y -f lavfi -i testsrc=size=176x144:rate=25 "${audio[@]}" "$@" -t 1 \
        "$folder/$name"
}

make captured.avi no -c:v msmpeg4 -vtag DIV3
make captured-sound.avi yes -c:v msmpeg4 -vtag DIV3
make new.avi no -c:v msmpeg4 -vtag div3
make new-sound.avi yes -c:v msmpeg4 -vtag div3
make new-audio-first.avi yes -map 1:a -map 0:v -c:v msmpeg4 -vtag div3
make xvid.avi yes -c:v mpeg4 -vtag XVID
