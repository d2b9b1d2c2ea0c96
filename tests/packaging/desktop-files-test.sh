#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry, the AppStream metainfo and the icons, as a desktop and its software centre
# check them, in every language of the translations. Usage: desktop-files-test.sh RESOURCES_FOLDER
# ENTRY METAINFO VERSION LANGUAGE..., the entry and the metainfo being the ones the build made
# from their templates, the metainfo naming the project's version.
set -uo pipefail
resources=$1
entry=$2
metainfo=$3
version=$4
shift 4
languages=("$@")
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry"
[ -z "$said" ] || fail "desktop-file-validate warns about $entry: $said"
for line in 'Exec=fourmend %F' 'MimeType=video/x-msvideo;' 'Icon=fourmend'; do
    grep -qxF "$line" "$entry" || fail "$entry lacks the line $line"
done

appstreamcli validate --no-net "$metainfo" ||
    fail "appstreamcli rejects the metainfo"
# Without it, software centres show the program as proprietary.
grep -qF '<project_license>GPL-3.0-or-later</project_license>' \
    "$metainfo" || fail "the metainfo names no licence"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo names no release $version"

# Each language has its own words, in the places a desktop and a software centre show.
for language in "${languages[@]}"; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=." "$entry" || fail "$entry has no $key in $language"
    done
    for element in summary p; do
        grep -q "<$element xml:lang=\"$language\">" "$metainfo" ||
            fail "the metainfo has no $element in $language"
    done
done
# The program's name is a name, in every language.
! grep -q '^Name\[' "$entry" || fail "$entry translates the program's name"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 24 32 48 64 128 256; do
    icon=$resources/icons/hicolor/${size}x${size}/apps/fourmend.png
    if [ ! -f "$icon" ]; then
        fail "there is no $icon"
        continue
    fi
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width x $height" = "$size x $size" ] || fail "$icon is $width by $height pixels"
done
grep -q '<svg' "$resources/icons/hicolor/scalable/apps/fourmend.svg" ||
    fail "the scalable icon is not an SVG drawing"

exit $((failures > 0))
