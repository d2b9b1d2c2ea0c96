#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the About button's picture into the 16-colour Windows bitmap that the resource script
# embeds, pixel for pixel. The .bmp is committed; run this again only after the PNG changes.
set -euo pipefail
cd "$(dirname "$0")"
convert ../../resources/about.png -type Palette -colors 16 -compress none BMP3:AboutPicture.bmp
