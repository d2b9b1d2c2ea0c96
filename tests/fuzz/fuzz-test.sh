#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the header reader's fuzzer with clang into BUILD (build/fuzz), writes its seed corpus
# and runs it RUNS times (1000000) under AddressSanitizer and UndefinedBehaviorSanitizer. A crash,
# a sanitizer's finding or a broken promise of the reader fails it; the input is kept in BUILD.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/fuzz}
runs=${2:-1000000}

# What the build says is shown only if it fails.
mkdir -p "$build"
{ cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug &&
    cmake --build "$build" -j "$(nproc)"; } >"$build/build.log" 2>&1 || {
    cat "$build/build.log"
    exit 1
}
rm -rf "$build/corpus"
mkdir -p "$build/corpus"
"$build/avi_seed_corpus" "$build/corpus"
start=$(date +%s)
"$build/avi_header_fuzzer" -runs="$runs" -seed=1 -max_len=4096 -artifact_prefix="$build/" \
    -print_final_stats=1 "$build/corpus" 2>"$build/fuzz.log" || {
    tail -n 40 "$build/fuzz.log"
    exit 1
}
echo "fuzz: $runs runs in $(($(date +%s) - start)) s"
