#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes an icon drawing, as SVG, to standard output.

Without arguments: the scalable icon, fourmend.svg: the program's name in red on dark blue, set
in two slanting lines, as the 32 by 32 window icon has it. The letters are the outlines of DejaVu
Sans Bold at 10 pixels, so that the icon looks the same wherever it is drawn.

With --pixels N (16 to 31): the icon for N by N pixels, where two lines of letters would blur into
a smear: the name's initial, a red F, on the same dark blue, its strokes on whole pixels."""
import sys

BACKGROUND = "#000080"
LETTERS = "#ff0000"


def licence():
    # The tags are split here so that licence tools read only this script's own.
    tag = "SPDX-"
    print(f"<!-- {tag}FileCopyrightText: 2026 The Fourmend authors -->")
    print(f"<!-- {tag}License-Identifier: GPL-3.0-or-later -->")


def scalable():
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont

    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
    size = 10  # pixels per em
    slant = -20  # degrees; the lines rise to the right
    # Each line's text and the start of its baseline, in pixels of the 32 by 32 icon.
    lines = [("Four", 1, 15), ("mend", 2, 30)]
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = size / font["head"].unitsPerEm

    def outline(text):
        pen = SVGPathPen(glyphs)
        advance = 0
        for character in text:
            name = cmap[ord(character)]
            glyphs[name].draw(TransformPen(pen, (1, 0, 0, 1, advance, 0)))
            advance += glyphs[name].width
        return pen.getCommands()

    licence()
    print('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">')
    print("  <title>Fourmend</title>")
    print(f'  <rect width="32" height="32" fill="{BACKGROUND}"/>')
    print(f'  <g fill="{LETTERS}">')
    for text, x, y in lines:
        print(f'    <path transform="translate({x} {y}) rotate({slant}) scale({scale} {-scale})"')
        print(f'          d="{outline(text)}"/>')
    print("  </g>")
    print("</svg>")


def small(pixels):
    # The F's strokes as rectangles (left, top, right, bottom) on a 16 by 16 grid: a stem and two
    # bars, each three units thick, with room around them. Each edge is rounded to a whole pixel
    # of the size drawn, so that no stroke is blurred across two pixels.
    strokes = [(5, 2, 8, 14), (5, 2, 13, 5), (5, 7, 11, 10)]
    licence()
    print(f'<svg xmlns="http://www.w3.org/2000/svg" width="{pixels}" height="{pixels}" '
          f'viewBox="0 0 {pixels} {pixels}" shape-rendering="crispEdges">')
    print("  <title>Fourmend</title>")
    print(f'  <rect width="{pixels}" height="{pixels}" fill="{BACKGROUND}"/>')
    for left, top, right, bottom in strokes:
        x, y = (round(v * pixels / 16) for v in (left, top))
        width, height = (round(v * pixels / 16) - start
                         for v, start in ((right, x), (bottom, y)))
        print(f'  <rect x="{x}" y="{y}" width="{width}" height="{height}" fill="{LETTERS}"/>')
    print("</svg>")


if len(sys.argv) == 3 and sys.argv[1] == "--pixels":
    small(int(sys.argv[2]))
else:
    scalable()
