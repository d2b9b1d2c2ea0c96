#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page renders without a warning from man or groff and has the sections a reader
# looks for first. Usage: manual-pages-test.sh PAGE...
set -uo pipefail
failures=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "FAILED: $page renders with warnings: $warnings"; failures=$((failures + 1)); }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'SEE ALSO'; do
        grep -qx "$section" <<< "$text" || { echo "FAILED: $page has no $section"; failures=$((failures + 1)); }
    done
done
exit $((failures > 0))
