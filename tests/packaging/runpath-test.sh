#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# No program, as built or as installed by `cmake --install`, looks for libraries in the current
# folder or relative to where it lies: each RUNPATH or RPATH entry is an absolute folder.
# Usage: runpath-test.sh BUILD_FOLDER
set -uo pipefail
build=$1
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
cmake --install "$build" --prefix "$installed" >/dev/null || { echo "FAILED: cmake --install"; exit 1; }

failures=0
checked=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file")" = $'\x7fELF' ] || continue
    checked=$((checked + 1))
    paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    [ -n "$paths" ] || continue
    IFS=: read -ra entries <<< "$paths:"
    for entry in "${entries[@]}"; do
        if [[ $entry != /* ]]; then
            echo "FAILED: $file searches '$entry' (its search path is $paths)"
            failures=$((failures + 1))
        fi
    done
done < <(find "$build" "$installed" -type f -perm -u+x -print0)
[ "$checked" -ge 2 ] || { echo "FAILED: found $checked programs"; exit 1; }
echo "$checked programs checked"
exit $((failures > 0))
