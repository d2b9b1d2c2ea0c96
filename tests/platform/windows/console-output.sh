#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# fourmend-cli.exe writing to a console: `script` gives Wine a pseudo-terminal, which Wine shows
# as a console. A name in Greek letters must come out as itself, which it does only when the
# program hands the console Unicode text.
set -euo pipefail
cli=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
name='Ελληνικά.avi'
head -c 512 /dev/zero >"$folder/$name"

# The console breaks lines at its width, 80 columns, wherever the folder's path puts the name:
# the lines are joined again. A file of zeros is no AVI file: --list names it so and ends with
# exit code 3.
shown=$( (LANG=C.UTF-8 script -qec "/usr/lib/wine/wine64 '$cli' --list 'Z:$folder/$name'" /dev/null \
    </dev/null || [ $? -eq 3 ]) |
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r\n')
if ! grep -qF "$name: not an AVI file" <<<"$shown"; then
    echo "The console showed: $shown" >&2
    exit 1
fi
