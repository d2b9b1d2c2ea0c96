// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Scans any bytes as the start of a file the way a run reads them: a small first read, then as
// much more as the scan asks for. Beside the sanitizers' findings, it stops at any broken promise
// of the scan: more asked for than the file has or than the limit, no growth, too many reads, a
// code outside what was read, or another answer (code or format) than a scan of all the bytes at
// once gives.

#include "AviHeader.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// Smaller than a run's first read, so that short inputs go through the reads that follow.
constexpr std::size_t FirstRead = 64;

// The scan of the first `count` bytes, copied into a buffer of their own, so that a read past them
// is one past the buffer, which AddressSanitizer reports.
fourmend::TAviHeaderScan ScanFirst(std::span<const std::uint8_t> file, std::size_t count) {
    const std::vector<std::uint8_t> head(file.begin(),
                                         file.begin() + static_cast<std::ptrdiff_t>(count));
    return fourmend::ScanAviHeader(head, file.size());
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fourmend::THeaderVerdict;
    const std::span<const std::uint8_t> file(data, size);
    const std::size_t readable = std::min<std::size_t>(size, fourmend::MaxHeaderBytes);

    std::size_t had = std::min(size, FirstRead);
    fourmend::TAviHeaderScan scan = ScanFirst(file, had);
    int reads = 1;
    while (!scan.Verdict) {
        Require(scan.BytesNeeded > had && scan.BytesNeeded <= readable);
        Require(++reads <= 20);
        had = scan.BytesNeeded;
        scan = ScanFirst(file, had);
    }
    if (scan.Verdict == THeaderVerdict::hvCode) {
        Require(scan.CodeOffset + 4 <= had);
    }

    const fourmend::TAviHeaderScan whole = ScanFirst(file, readable);
    Require(whole.Verdict == scan.Verdict);
    Require(whole.Verdict != THeaderVerdict::hvCode || whole.CodeOffset == scan.CodeOffset);
    Require(whole.Format == scan.Format);
    // A format is read only with a code.
    Require(scan.Verdict == THeaderVerdict::hvCode || !scan.Format);
    return 0;
}
