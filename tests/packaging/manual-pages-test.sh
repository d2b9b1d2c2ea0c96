#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page renders without a warning from man or groff, has the sections a reader looks
# for first and reads as written by hand. Usage: manual-pages-test.sh [--sections=A,B,...] PAGE...,
# the sections being those a page in its language must have (NAME, SYNOPSIS, DESCRIPTION, OPTIONS
# and SEE ALSO in English).
set -uo pipefail
failures=0
sections=(NAME SYNOPSIS DESCRIPTION OPTIONS 'SEE ALSO')
if [[ ${1:-} == --sections=* ]]; then
    IFS=, read -r -a sections <<< "${1#--sections=}"
    shift
fi
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "FAILED: $page renders with warnings: $warnings"; failures=$((failures + 1)); }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    for section in "${sections[@]}"; do
        grep -qx "$section" <<< "$text" || { echo "FAILED: $page has no $section"; failures=$((failures + 1)); }
    done
    # Written as by hand: no type names or notes of an option parser, and no entry broken in two
    # by a blank line (the line after an entry's first line continues it).
    for note in ' TEXT' 'Excludes:' 'Needs:' 'REQUIRED'; do
        ! grep -qF -- "$note" <<< "$text" || { echo "FAILED: $page holds the parser's '$note'"; failures=$((failures + 1)); }
    done
    broken=$(awk 'before2 ~ /^ +(0|1|2|3|128\+N)  / && before1 == "" && /^              [^ ]/ { print before2 } { before2 = before1; before1 = $0 }' <<< "$text")
    [ -z "$broken" ] || { echo "FAILED: $page breaks an entry after: $broken"; failures=$((failures + 1)); }
done
exit $((failures > 0))
