// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HeaderReading.h"

#include <algorithm>
#include <span>
#include <vector>

namespace fourmend {

TFileResult<TCodePlace> ReadCodePlace(TFileServices& services, TFileHandle file,
                                      std::uint64_t size) {
    std::vector<std::uint8_t> head(std::min(size, FirstHeaderRead));
    if (auto error = services.ReadAt(file, 0, head)) {
        return std::move(*error);
    }
    TAviHeaderScan scan = ScanAviHeader(head, size);
    // Each further read at least doubles what was read, up to MaxHeaderBytes: a few at most.
    while (scan.Kind == TAviHeaderKind::ahNeedMore) {
        const std::size_t had = head.size();
        head.resize(scan.BytesNeeded);
        if (auto error = services.ReadAt(file, had, std::span(head).subspan(had))) {
            return std::move(*error);
        }
        scan = ScanAviHeader(head, size);
    }
    TCodePlace place{.Kind = scan.Kind};
    if (scan.Kind == TAviHeaderKind::ahCode) {
        place.Offset = scan.CodeOffset;
        place.Format = scan.Format;
        std::copy_n(head.begin() + static_cast<std::ptrdiff_t>(scan.CodeOffset), place.Code.size(),
                    place.Code.begin());
    }
    return place;
}

} // namespace fourmend
