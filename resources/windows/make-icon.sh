#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the window icon into the Windows icon file with ImageMagick, keeping its 32 by 32 pixels
# and 256 colours. The .ico is committed; run this again only after the PNG changes.
set -euo pipefail
cd "$(dirname "$0")"
convert ../fourmend.png -colors 256 fourmend.ico
