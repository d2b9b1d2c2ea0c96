#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the window icon, the About button's picture and the icon theme's icons. The files are
# committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
../scripts/install-packages imagemagick fonts-dejavu-core python3-fonttools librsvg2-bin

# 32 by 32, 256 colours: the program's name in red on dark blue, in two slanting lines.
/usr/bin/convert -size 32x32 xc:'#000080' -font DejaVu-Sans-Bold -pointsize 10 -fill '#FF0000' \
    -annotate -20x-20+1+15 'Four' -annotate -20x-20+2+30 'mend' \
    -colors 256 PNG8:fourmend.png

# The About button's picture, 16 colours: the enabled question mark (teal, dark blue edge) and the
# disabled one (a white and grey outline) side by side on olive, which the button draws
# transparent. It is drawn for each scale Windows uses, rather than enlarged from the smallest,
# so that the letter stays sharp:
#   about_picture SIDE POINTS LEFT TOP SHADOW EDGE... OUTPUT
# SIDE is each image's side, POINTS the letter's size, LEFT and TOP its place in each image,
# SHADOW how far the disabled letter's white shadow lies below and to the right of it, and each
# EDGE an offset "x,y" at which the edge repeats the letter in dark blue. All of them grow with
# the scale: at 150% and 200% the edge takes every offset within 1.5 and 2 pixels of the letter.
about_picture() {
    local side=$1 points=$2 left=$3 top=$4 shadow=$5
    shift 5
    local edge=()
    while [ $# -gt 1 ]; do
        edge+=(-annotate "$(printf '%+d%+d' $((left + ${1%,*})) $((top + ${1#*,})))" '?')
        shift
    done
    /usr/bin/convert -size "$((2 * side))x$side" xc:'#808000' +antialias -font DejaVu-Sans-Bold \
        -pointsize "$points" -gravity NorthWest -fill '#000080' "${edge[@]}" \
        -fill '#008080' -annotate "$(printf '%+d%+d' "$left" "$top")" '?' \
        -fill '#FFFFFF' -annotate "$(printf '%+d%+d' $((side + left + shadow)) $((top + shadow)))" '?' \
        -fill '#808080' -annotate "$(printf '%+d%+d' $((side + left)) "$top")" '?' \
        -colors 16 "PNG8:$1"
}
about_picture 18 16 5 -1 1 -1,0 1,0 0,-1 0,1 about.png
about_picture 27 24 8 -2 1 -1,0 1,0 0,-1 0,1 -1,-1 -1,1 1,-1 1,1 about-150.png
about_picture 36 32 10 -2 2 -1,0 1,0 0,-1 0,1 -1,-1 -1,1 1,-1 1,1 -2,0 2,0 0,-2 0,2 about-200.png

# The icon theme's icons: the same design as a scalable drawing, and that drawing at each size
# a desktop asks for.
theme=icons/hicolor
mkdir -p "$theme/scalable/apps"
/usr/bin/python3 draw-icon.py > "$theme/scalable/apps/fourmend.svg"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$theme/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" "$theme/scalable/apps/fourmend.svg" \
        --output "$theme/${size}x${size}/apps/fourmend.png"
done
