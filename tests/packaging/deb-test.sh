#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# What the Debian package holds and says of itself, and that its programs start and search
# libraries only where they should. Usage: deb-test.sh PACKAGE.deb VERSION, the version being
# the project's, as its build has it (the file `version` of the build folder).
set -uo pipefail
package=$1
expected_version=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = fourmend ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$expected_version" ] || fail "the package's version is $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is for $(field Architecture)"
depends=$(field Depends)
for needed in fonts-liberation libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "the package does not depend on $needed: $depends"
done
# Qt's own texts (its dialogs' buttons) in the user's language, without which they stay English.
[[ "$(field Recommends)" == *qt6-translations-l10n* ]] ||
    fail "the package does not recommend qt6-translations-l10n: $(field Recommends)"

contents=$(dpkg-deb --contents "$package" | awk '{ print $1, $NF }')
expect() {
    grep -qxF -e "$1 ./usr/$2" <<< "$contents" || fail "the package lacks /usr/$2 with mode $1"
}
expect -rwxr-xr-x bin/fourmend
expect -rwxr-xr-x bin/fourmend-cli
expect -rw-r--r-- share/applications/fourmend.desktop
expect -rw-r--r-- share/metainfo/io.github.fourmend.Fourmend.metainfo.xml
for size in 16 24 32 48 64 128 256; do
    expect -rw-r--r-- "share/icons/hicolor/${size}x${size}/apps/fourmend.png"
done
expect -rw-r--r-- share/icons/hicolor/scalable/apps/fourmend.svg
expect -rw-r--r-- share/man/man1/fourmend.1.gz
expect -rw-r--r-- share/man/man1/fourmend-cli.1.gz
for language in de fr; do
    expect -rw-r--r-- "share/locale/$language/LC_MESSAGES/fourmend.mo"
    expect -rw-r--r-- "share/man/$language/man1/fourmend.1.gz"
    expect -rw-r--r-- "share/man/$language/man1/fourmend-cli.1.gz"
done
expect -rw-r--r-- share/bash-completion/completions/fourmend-cli
expect -rw-r--r-- share/doc/fourmend/copyright
expect -rw-r--r-- share/doc/fourmend/changelog.gz
strays=$(grep -v ' ./usr/' <<< "$contents")
[ -z "$strays" ] || fail "the package holds files outside /usr: $strays"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$package" "$unpacked"
# The licence, in the machine-readable form Debian's tools read.
copyright=$unpacked/usr/share/doc/fourmend/copyright
grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" &&
    grep -qxF 'License: GPL-3.0-or-later' "$copyright" ||
    fail "the copyright file does not give the licence GPL-3.0-or-later in Debian's format"
for program in fourmend fourmend-cli; do
    binary=$unpacked/usr/bin/$program
    version=$("$binary" --version | head -n 1)
    [ "$version" = "$program $expected_version" ] || fail "$program --version says '$version'"
    searched=$(readelf -d "$binary" | grep -E '\((RUNPATH|RPATH)\)')
    [ -z "$searched" ] || fail "$program searches for libraries in its own folders: $searched"
done

# The installed command finds its catalogues where it lies, under ../share/locale.
german=$(LANGUAGE=de LC_ALL=C.UTF-8 "$unpacked/usr/bin/fourmend-cli" --help | head -n 1)
[[ $german == "Aufruf: fourmend-cli "* ]] || fail "the packaged fourmend-cli does not speak German: $german"

exit $((failures > 0))
