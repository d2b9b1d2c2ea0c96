#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the scalable icon, fourmend.svg, to standard output: the program's name in red on dark
blue, set in two slanting lines, as the 32 by 32 window icon has it. The letters are the outlines
of DejaVu Sans Bold at 10 pixels, so that the icon looks the same wherever it is drawn."""
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = 10  # pixels per em
SLANT = -20  # degrees; the lines rise to the right
# Each line's text and the start of its baseline, in pixels of the 32 by 32 icon.
LINES = [("Four", 1, 15), ("mend", 2, 30)]

font = TTFont(FONT)
glyphs = font.getGlyphSet()
cmap = font.getBestCmap()
units = font["head"].unitsPerEm


def outline(text):
    pen = SVGPathPen(glyphs)
    advance = 0
    for character in text:
        name = cmap[ord(character)]
        glyphs[name].draw(TransformPen(pen, (1, 0, 0, 1, advance, 0)))
        advance += glyphs[name].width
    return pen.getCommands()


scale = SIZE / units
print('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">')
print("  <title>Fourmend</title>")
print('  <rect width="32" height="32" fill="#000080"/>')
print('  <g fill="#ff0000">')
for text, x, y in LINES:
    print(f'    <path transform="translate({x} {y}) rotate({SLANT}) scale({scale} {-scale})"')
    print(f'          d="{outline(text)}"/>')
print("  </g>")
print("</svg>")
