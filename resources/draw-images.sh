#!/usr/bin/env bash
# Draws the window icon and the About button's picture with ImageMagick. The PNG files are
# committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"

# 32 by 32, 256 colours: the program's name in red on dark blue, in two slanting lines.
convert -size 32x32 xc:'#000080' -font DejaVu-Sans-Bold -pointsize 10 -fill '#FF0000' \
    -annotate -20x-20+1+15 'Four' -annotate -20x-20+2+30 'mend' \
    -colors 256 PNG8:fourmend.png

# 36 by 18, 16 colours: the enabled question mark (teal, dark blue edge) and the disabled one
# (a white and grey outline) side by side on olive, which the button draws transparent.
convert -size 36x18 xc:'#808000' +antialias -font DejaVu-Sans-Bold -pointsize 16 \
    -gravity NorthWest -fill '#000080' \
    -annotate +4-1 '?' -annotate +6-1 '?' -annotate +5-2 '?' -annotate +5+0 '?' \
    -fill '#008080' -annotate +5-1 '?' \
    -fill '#FFFFFF' -annotate +24+0 '?' \
    -fill '#808080' -annotate +23-1 '?' \
    -colors 16 PNG8:about.png
