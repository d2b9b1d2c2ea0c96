// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FilesMet.h"

#include <cstdint>

namespace fourmend {

namespace {

constexpr std::size_t FirstSize = 64; // a power of two, as every size of the table

std::size_t HashOf(const TFileIdentity& identity) {
    // Inode numbers and file indexes are mostly consecutive; the multiplication spreads them
    // over the upper bits, which the shift then takes.
    const std::uint64_t mixed =
        (identity.Index ^ (identity.Device * 0x9E3779B97F4A7C15)) * 0xBF58476D1CE4E5B9;
    return static_cast<std::size_t>(mixed ^ (mixed >> 31));
}

} // namespace

TFilesMet::TFilesMet(std::size_t files) {
    std::size_t size = FirstSize;
    while (size < files * 2) {
        size *= 2;
    }
    Slots.resize(size);
}

TFilesMet::TSlot& TFilesMet::SlotOf(const TFileIdentity& identity) {
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t at = HashOf(identity) & mask;; at = (at + 1) & mask) {
        TSlot& slot = Slots[at];
        if (slot.Place == 0 || slot.Identity == identity) {
            return slot;
        }
    }
}

std::optional<TEarlierMeeting> TFilesMet::Meet(const TFileIdentity& identity, std::size_t index) {
    // At most half full, so that a search ends after a few slots.
    if ((Used + 1) * 2 > Slots.size()) {
        Grow();
    }
    TSlot& slot = SlotOf(identity);
    if (slot.Place != 0) {
        return TEarlierMeeting{.Index = slot.Place - 1, .DealtWith = slot.DealtWith};
    }
    slot = {.Identity = identity, .Place = index + 1};
    ++Used;
    return std::nullopt;
}

void TFilesMet::DealtWith(const TFileIdentity& identity, std::size_t index) {
    TSlot& slot = SlotOf(identity);
    slot.Place = index + 1;
    slot.DealtWith = true;
}

void TFilesMet::Grow() {
    std::vector<TSlot> old(Slots.size() * 2);
    old.swap(Slots);
    const std::size_t mask = Slots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Place == 0) {
            continue;
        }
        std::size_t at = HashOf(slot.Identity) & mask;
        while (Slots[at].Place != 0) {
            at = (at + 1) & mask;
        }
        Slots[at] = slot;
    }
}

} // namespace fourmend
