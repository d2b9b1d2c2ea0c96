#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the About button's pictures, one for each scale they are drawn for, into the 16-colour
# Windows bitmaps that the resource script embeds, pixel for pixel. The .bmp files are committed;
# run this again only after a PNG changes.
set -euo pipefail
cd "$(dirname "$0")"
for scale in '' -150 -200; do
    convert "../../resources/about$scale.png" -type Palette -colors 16 -compress none \
        "BMP3:AboutPicture$scale.bmp"
done
