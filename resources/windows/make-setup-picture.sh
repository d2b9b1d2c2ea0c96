#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the picture at the left of the setup's welcome and finish pages, 164 by 314 pixels as the
# setup's pages have it: the icon's design (the program's name in red on dark blue, in two
# slanting lines) drawn large, on the icon's dark blue from top to bottom. The setup reads a BMP
# with 24-bit colour. The picture is committed; run this again only after the drawing changes.
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-packages python3-fonttools fonts-dejavu-core librsvg2-bin imagemagick

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 ../draw-icon.py >"$work/scalable.svg"
rsvg-convert --width 148 --height 148 "$work/scalable.svg" --output "$work/icon.png"
/usr/bin/convert -size 164x314 xc:'#000080' "$work/icon.png" -geometry +8+62 -composite \
    -type TrueColor -define bmp:format=bmp3 BMP3:setup-side.bmp
