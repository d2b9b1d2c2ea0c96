#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# fourmend-cli.exe in the user's Windows language, which Wine takes from the Unix locale: German
# and French from the catalogues the program carries, English in a locale none of them serves.
# Usage: translated-cli.sh CLI.exe LOCALES_FOLDER AVI_FIXTURES
set -uo pipefail
cli=$1
export LOCPATH=$2
fixtures=$3
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

run() {
    local locale=$1
    shift
    cp "$fixtures/captured.avi" "$folder/a.avi"
    cp "$fixtures/new.avi" "$folder/b.avi"
    cp "$fixtures/xvid.avi" "$folder/x.avi"
    LC_ALL=$locale LANG=$locale LANGUAGE= /usr/lib/wine/wine64 "$cli" "$@" 2>&1 | tr -d '\r'
}
expect() {
    local what=$1 said=$2 line
    shift 2
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$said" || fail "$what lacks the line '$line'; it said: $said"
    done
}

files=("Z:$folder/a.avi" "Z:$folder/b.avi" "Z:$folder/x.avi" "Z:$folder/missing.avi")
said=$(run de_DE.UTF-8 -v "${files[@]}")
expect German "$said" \
    "Z:$folder/b.avi: div3 -> DIV3" \
    "Z:$folder/x.avi: XVID, keine DIV3/div3-Datei" \
    "fourmend-cli: Z:$folder/missing.avi: kann nicht geöffnet werden: Datei nicht gefunden" \
    "Vor der Verarbeitung gab es „aufgenommene“ Dateien: 1, „neu komprimierte“ Dateien: 1." \
    "1 Datei wurde korrekt verarbeitet." \
    "1 Datei hatte bereits das richtige Format."
said=$(run de_DE.UTF-8 /bogus)
expect "German usage error" "$said" \
    "fourmend-cli: /bogus ist weder eine Option noch eine Datei; eine Datei, deren Name mit / beginnt, gehört hinter --" \
    "„fourmend-cli --help“ liefert weitere Informationen."
said=$(run de_DE.UTF-8 /?)
expect "German help" "$said" "Aufruf: fourmend-cli [-m MODUS] [-k] [-r] [-v] [-R] DATEI..." \
    "  --list-encoding KODIERUNG  eine LISTE ohne Bytereihenfolge-Markierung in"

# French puts a no-break space before a colon, also between a file's name and its outcome.
nbsp=$'\xc2\xa0'
said=$(run fr_FR.UTF-8 -v "${files[@]}")
expect French "$said" "1 fichier a été traité correctement." \
    "1 fichier n'était pas un fichier div3 valide." \
    "Z:$folder/b.avi$nbsp: div3 -> DIV3" \
    "fourmend-cli: Z:$folder/missing.avi$nbsp: ouverture impossible$nbsp: Fichier introuvable"

said=$(run en_US.UTF-8 "${files[@]}")
expect English "$said" "1 files were processed correctly." "1 files were no valid div3-files."

exit $((failures > 0))
