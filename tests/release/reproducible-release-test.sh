#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release of the current commit twice, with scripts/build-release: in the project's
# own folder, where the Debian package's build is the one scripts/test has just checked, and
# from a `git archive` of the commit as a source tarball gives it, at another path, later, in
# another time zone, locale and umask, with every file compiled afresh (no ccache, so that a
# cached object cannot hide a difference). Every artefact must be the same byte for byte; where
# one is not, diffoscope shows how. Then the release is built once more with a throwaway
# Authenticode key and certificate and a throwaway GnuPG key, and every program, installer and
# SHA256SUMS must carry a valid signature.
# Usage: reproducible-release-test.sh [WORK_FOLDER]   (build/release-check by default)
set -uo pipefail
project=$(realpath "$(dirname "$0")/../..")
work=$(realpath -m "${1:-$project/build/release-check}")
# Both builds find their time and keys themselves, whatever the caller's environment holds.
unset SOURCE_DATE_EPOCH FOURMEND_SIGN_KEY FOURMEND_SIGN_CERT FOURMEND_GPG_KEY
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

rm -rf "$work"
# The folder a source tarball unpacks to (git archive --prefix=fourmend/).
tarball=$work/from-a-tarball/source/fourmend
mkdir -p "$tarball"
if [ -e "$project/.git" ]; then
    if [ -n "$(git -C "$project" status --porcelain --untracked-files=no)" ]; then
        fail "the working tree has uncommitted changes: the release check compares two builds of the commit, so commit them first"
        exit 1
    fi
    git -C "$project" archive HEAD | tar -x -C "$tarball" || exit 1
else
    # The project came as a source tarball itself: copied as it is, with its files' dates.
    tar -C "$project" --exclude=./build --exclude=./dist -c . | tar -x -C "$tarball" || exit 1
fi

# Runs scripts/build-release of the source folder given into the release folder given, with the
# command before it; its output goes to a log that is shown if it fails.
build_release() {
    local source=$1 release=$2 log=$3
    shift 3
    if ! (cd "$source" && "$@" scripts/build-release "$release") > "$log" 2>&1; then
        tail -n 40 "$log"
        fail "scripts/build-release failed in $source (the whole output is in $log)"
        return 1
    fi
}

first=$work/project-release
second=$work/tarball-release
started=$SECONDS
build_release "$project" "$first" "$work/project.log" env TZ=UTC LC_ALL=C.UTF-8 || exit 1
build_release "$tarball" "$second" "$work/tarball.log" \
    env TZ=Pacific/Kiritimati LC_ALL=C CCACHE_DISABLE=1 bash -c 'umask 0002 && exec "$@"' - ||
    exit 1
echo "Two release builds in $((SECONDS - started)) s"

for log in project tarball; do
    grep -qxF "No FOURMEND_SIGN_KEY given: nothing is signed." "$work/$log.log" ||
        fail "the $log's unsigned build does not say that nothing is signed"
done

artefacts=$(cd "$first" && ls)
[ "$artefacts" = "$(cd "$second" && ls)" ] ||
    fail "the two builds made different files: $(cd "$first" && ls) and $(cd "$second" && ls)"
# The artefacts are named by the version the project's build took (its Debian package's build).
version=$(cat "$project/build/deb/version") || fail "the build says no version"
for name in "fourmend_${version}_amd64.deb" "Fourmend-$version-win64.zip" "Fourmend-$version-win32.zip" SHA256SUMS; do
    [ -f "$first/$name" ] || fail "the release lacks $name"
done
for name in $artefacts; do
    [ -f "$second/$name" ] || continue
    if ! cmp -s "$first/$name" "$second/$name"; then
        fail "$name differs between the two builds:"
        diffoscope --text - "$first/$name" "$second/$name" | head -n 200
    fi
done
(cd "$first" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the files"
cat "$first/SHA256SUMS"
(cd "$first" && stat -c '%s bytes %n' -- *)

# The ZIPs carry the licence, and without a key their programs carry no signature.
unpacked=$work/unpacked
for zip in "$first"/*.zip; do
    rm -rf "$unpacked" && mkdir -p "$unpacked" && (cd "$unpacked" && unzip -q "$zip") || fail "cannot unpack $zip"
    licence=$(find "$unpacked" -name COPYING.txt)
    [ -n "$licence" ] && diff -q <(tr -d '\r' < "$licence") "$project/COPYING" >/dev/null ||
        fail "$(basename "$zip") does not hold the licence as COPYING.txt"
    for program in $(find "$unpacked" -name '*.exe'); do
        osslsigncode extract-signature -in "$program" -out "$work/signature" >/dev/null 2>&1 &&
            fail "$(basename "$zip"): $(basename "$program") is signed although no key was given"
    done
done

# A throwaway key and certificate for Authenticode and a throwaway GnuPG key for SHA256SUMS.
keys=$work/keys
mkdir -p "$keys" && chmod 700 "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Fourmend test signer" \
    -addext extendedKeyUsage=codeSigning -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null ||
    fail "openssl could not make a test certificate"
export GNUPGHOME=$keys/gnupg
mkdir -p "$GNUPGHOME" && chmod 700 "$GNUPGHOME"
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
    --quick-gen-key "Fourmend test signer <signer@example.invalid>" rsa2048 sign 1d 2>/dev/null ||
    fail "gpg could not make a test key"

signed=$work/signed-release
build_release "$project" "$signed" "$work/signed.log" \
    env FOURMEND_SIGN_KEY="$keys/key.pem" FOURMEND_SIGN_CERT="$keys/cert.pem" \
    FOURMEND_GPG_KEY=signer@example.invalid || exit 1
grep -q "^Signing " "$work/signed.log" || fail "the signed build does not say that it signs"
gpg --batch --verify "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" 2>/dev/null ||
    fail "SHA256SUMS.asc is no valid signature of SHA256SUMS"
(cd "$signed" && sha256sum --check --quiet SHA256SUMS) || fail "the signed SHA256SUMS does not match the files"
verify() {
    osslsigncode verify -CAfile "$keys/cert.pem" -in "$1" > "$work/verify.log" 2>&1 ||
        fail "$2 carries no valid signature: $(tail -n 5 "$work/verify.log")"
}
for zip in "$signed"/*.zip; do
    rm -rf "$unpacked" && mkdir -p "$unpacked" && (cd "$unpacked" && unzip -q "$zip") || fail "cannot unpack $zip"
    programs=$(find "$unpacked" -name '*.exe')
    [ "$(wc -w <<< "$programs")" -eq 2 ] || fail "$(basename "$zip") holds these programs: $programs"
    for program in $programs; do
        verify "$program" "$(basename "$zip"): $(basename "$program")"
    done
done
for installer in "$signed"/*-setup.exe; do
    [ -e "$installer" ] && verify "$installer" "$(basename "$installer")"
done

[ "$failures" -eq 0 ] && rm -rf "$work"
exit $((failures > 0))
