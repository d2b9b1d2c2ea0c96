#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release of the current commit twice, with scripts/build-release, from two copies of
# its source at different paths: a git clone, and a `git archive` of it as a source tarball gives
# it, built later, in another time zone, locale and umask. Every artefact must be the same byte
# for byte; where one is not, diffoscope shows how. The clone's compiles may come from ccache, the
# tarball's are all done afresh, so that a cached object cannot hide a difference.
# Then the clone's release is built again with a throwaway Authenticode key and certificate and a
# throwaway GnuPG key, and every program, installer and SHA256SUMS must carry a valid signature.
# Usage: reproducible-release-test.sh [WORK_FOLDER]   (build/release-check by default)
set -uo pipefail
project=$(realpath "$(dirname "$0")/../..")
work=$(realpath -m "${1:-$project/build/release-check}")
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
clone=$work/clone/fourmend
tarball=$work/from-a-tarball/source/fourmend-1.0.0.0
git clone --quiet --no-hardlinks "$project" "$clone" &&
    git -C "$clone" checkout --quiet --detach "$(git -C "$project" rev-parse HEAD)" || exit 1
mkdir -p "$tarball"
git -C "$project" archive HEAD | tar -x -C "$tarball" || exit 1

# Runs scripts/build-release in the folder given, its output in a log that is shown if it fails.
build_release() {
    local source=$1 log=$2
    shift 2
    if ! (cd "$source" && "$@" scripts/build-release "$source/dist") > "$log" 2>&1; then
        tail -n 40 "$log"
        fail "scripts/build-release failed in $source (the whole output is in $log)"
        return 1
    fi
}

started=$SECONDS
build_release "$clone" "$work/clone.log" env TZ=UTC LC_ALL=C.UTF-8 || exit 1
build_release "$tarball" "$work/tarball.log" \
    env TZ=Pacific/Kiritimati LC_ALL=C CCACHE_DISABLE=1 bash -c 'umask 0002 && exec "$@"' - ||
    exit 1
echo "Two release builds in $((SECONDS - started)) s"

for log in clone tarball; do
    grep -qxF "No FOURMEND_SIGN_KEY given: nothing is signed." "$work/$log.log" ||
        fail "the $log's unsigned build does not say that nothing is signed"
done

artefacts=$(cd "$clone/dist" && ls)
[ "$artefacts" = "$(cd "$tarball/dist" && ls)" ] ||
    fail "the two builds made different files: $(cd "$clone/dist" && ls) and $(cd "$tarball/dist" && ls)"
for name in fourmend_1.0.0.0_amd64.deb Fourmend-1.0.0.0-win64.zip Fourmend-1.0.0.0-win32.zip SHA256SUMS; do
    [ -f "$clone/dist/$name" ] || fail "the release lacks $name"
done
for name in $artefacts; do
    [ -f "$tarball/dist/$name" ] || continue
    if ! cmp -s "$clone/dist/$name" "$tarball/dist/$name"; then
        fail "$name differs between the two builds:"
        diffoscope --text - "$clone/dist/$name" "$tarball/dist/$name" | head -n 200
    fi
done
(cd "$clone/dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the files"
cat "$clone/dist/SHA256SUMS"
(cd "$clone/dist" && stat -c '%s bytes %n' -- *)

# The ZIPs carry the licence, and without a key their programs carry no signature.
unpacked=$work/unpacked
for zip in "$clone"/dist/*.zip; do
    rm -rf "$unpacked" && mkdir -p "$unpacked" && (cd "$unpacked" && unzip -q "$zip") || fail "cannot unpack $zip"
    licence=$(find "$unpacked" -name COPYING.txt)
    [ -n "$licence" ] && diff -q <(tr -d '\r' < "$licence") "$project/COPYING" >/dev/null ||
        fail "$(basename "$zip") does not hold the licence as COPYING.txt"
    for program in $(find "$unpacked" -name '*.exe'); do
        osslsigncode verify -in "$program" >/dev/null 2>&1 &&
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

build_release "$clone" "$work/signed.log" \
    env FOURMEND_SIGN_KEY="$keys/key.pem" FOURMEND_SIGN_CERT="$keys/cert.pem" \
    FOURMEND_GPG_KEY=signer@example.invalid || exit 1
signed=$clone/dist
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
