#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The translations are complete and current: the template holds every text the sources mark (as
# scripts/update-po makes it anew), every language of LINGUAS translates each of the template's
# texts, none of them fuzzy, with the same placeholders (msgfmt --check). Usage:
# catalogues-test.sh SOURCE_FOLDER
set -uo pipefail
source_folder=$1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$source_folder" || exit 1
scripts/update-po "$work/fourmend.pot" || fail "scripts/update-po could not make the template"
if ! diff -u po/fourmend.pot "$work/fourmend.pot" > "$work/template.diff"; then
    fail "po/fourmend.pot is not what the sources mark; run scripts/update-po and translate:"
    cat "$work/template.diff"
fi

languages=$(grep -v '^#' po/LINGUAS)
for po in po/*.po; do
    language=$(basename "$po" .po)
    grep -qxF "$language" <<< "$languages" || fail "$po is not named in po/LINGUAS"
done
for language in $languages; do
    po=po/$language.po
    [ -f "$po" ] || { fail "po/LINGUAS names $language, which has no $po"; continue; }
    said=$(msgfmt --check --output-file=/dev/null "$po" 2>&1) || fail "msgfmt --check rejects $po: $said"
    # Every text of the template, translated and not fuzzy.
    said=$(msgcmp "$po" po/fourmend.pot 2>&1) || fail "$po lacks translations: $said"
    untranslated=$(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid ')
    fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid ')
    [ "$untranslated" -eq 0 ] && [ "$fuzzy" -eq 0 ] ||
        fail "$po has $untranslated untranslated and $fuzzy fuzzy entries"
done
exit $((failures > 0))
