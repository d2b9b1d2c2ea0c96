#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows icon file from the drawings of the Linux icons: every size Explorer and the
# title bar ask for (96 pixels being the large icon at 200% scaling, which Windows would otherwise
# shrink from 256), in 32-bit colour with transparency, the 256-pixel one PNG-compressed as
# Windows Vista and later read it. At 16, 20 and 24 pixels two lines of letters blur into a smear,
# so those sizes are drawn apart, as the name's initial on whole pixels. The .ico is committed;
# run this again only after a drawing changes.
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-packages python3-fonttools fonts-dejavu-core librsvg2-bin icoutils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 ../draw-icon.py >"$work/scalable.svg"
images=()
for size in 16 20 24 32 40 48 64 96; do
    drawing=$work/scalable.svg
    if [ "$size" -lt 32 ]; then
        drawing=$work/small-$size.svg
        /usr/bin/python3 ../draw-icon.py --pixels "$size" >"$drawing"
    fi
    rsvg-convert --width "$size" --height "$size" "$drawing" --output "$work/$size.png"
    images+=("$work/$size.png")
done
rsvg-convert --width 256 --height 256 "$work/scalable.svg" --output "$work/256.png"
icotool --create --bit-depth=32 --output=fourmend.ico "${images[@]}" --raw="$work/256.png"
