#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of fourmend-cli, driven as bash drives it when Tab is pressed: it offers
# every option the program's --help names, the two modes after --mode and AVI files elsewhere.
# Usage: completion-test.sh COMPLETION_FILE FOURMEND_CLI
set -uo pipefail
completion=$(realpath "$1")
cli=$(realpath "$2")
source /usr/share/bash-completion/bash_completion
source "$completion"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# What the completion offers for the command line typed so far, sorted in byte order (the same
# in every locale), on one line.
offered() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<< "$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _fourmend_cli fourmend-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' '
}
expect() {
    local got
    got=$(offered "$1")
    [ "$got" = "$2" ] || fail "'$1' offers '$got', not '$2'"
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" && touch a.avi B.AVI list.txt && mkdir folder

expect 'fourmend-cli -m ' 'captured new-compressed'
expect 'fourmend-cli --mode=new' 'new-compressed'
expect 'fourmend-cli -k ' 'B.AVI a.avi folder'
expect 'fourmend-cli --files-from ' 'B.AVI a.avi folder list.txt'
expect 'fourmend-cli -- -' ''

options=" $(offered 'fourmend-cli -') "
# The options the help's table names, in its first column (the meanings may mention others).
named=$("$cli" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' |
    grep -oE '(^|[ ,])--?[0-9A-Za-z][-0-9A-Za-z]*' | tr -d ' ,' | sort -u)
[ "$(wc -w <<< "$named")" -ge 10 ] || fail "the help names only these options: $named"
for option in $named; do
    [[ $options == *" $option "* ]] || fail "the completion does not offer $option"
done

exit $((failures > 0))
