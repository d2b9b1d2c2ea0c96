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

# 36 by 18, 16 colours: the enabled question mark (teal, dark blue edge) and the disabled one
# (a white and grey outline) side by side on olive, which the button draws transparent.
/usr/bin/convert -size 36x18 xc:'#808000' +antialias -font DejaVu-Sans-Bold -pointsize 16 \
    -gravity NorthWest -fill '#000080' \
    -annotate +4-1 '?' -annotate +6-1 '?' -annotate +5-2 '?' -annotate +5+0 '?' \
    -fill '#008080' -annotate +5-1 '?' \
    -fill '#FFFFFF' -annotate +24+0 '?' \
    -fill '#808080' -annotate +23-1 '?' \
    -colors 16 PNG8:about.png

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
