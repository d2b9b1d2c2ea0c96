// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OpenFileHeader.h"

#include <algorithm>
#include <span>
#include <vector>

namespace fourmend {

// Grows one buffer from the start of the file until ScanAviHeader reaches a verdict, each
// undecided scan giving in BytesNeeded the length it wants next. The code is then copied out of
// that same buffer, with no read of its own.
TFileResult<TOpenFileHeader> ReadOpenFileHeader(TFileServices& services, TFileHandle file,
                                                std::uint64_t size) {
    if (size < MinimumFileSize) {
        return TOpenFileHeader{.Verdict = THeaderVerdict::hvTooShort};
    }
    // The smaller of the two keeps this read inside the file.
    std::vector<std::uint8_t> head(std::min(size, FirstHeaderRead));
    if (auto error = services.ReadAt(file, 0, head)) {
        return std::move(*error);
    }
    TAviHeaderScan scan = ScanAviHeader(head, size);
    // Each further read at least doubles what was read, up to MaxHeaderBytes: a few at most.
    while (!scan.Verdict) {
        const std::size_t had = head.size();
        head.resize(scan.BytesNeeded);
        // Only the missing tail is read: with 100 bytes held and 300 needed, 200 are read at
        // offset 100.
        if (auto error = services.ReadAt(file, had, std::span(head).subspan(had))) {
            return std::move(*error);
        }
        scan = ScanAviHeader(head, size);
    }
    TOpenFileHeader header{.Verdict = *scan.Verdict};
    if (header.Verdict == THeaderVerdict::hvCode) {
        header.CodeOffset = scan.CodeOffset;
        header.Format = scan.Format;
        std::copy_n(head.begin() + static_cast<std::ptrdiff_t>(scan.CodeOffset), header.Code.size(),
                    header.Code.begin());
    }
    return header;
}

} // namespace fourmend
