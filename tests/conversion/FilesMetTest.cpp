// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FilesMet.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

// Identities as file systems hand them out: consecutive numbers on a few devices, so that the
// table meets both long runs of neighbours and the same number on another device.
TFileIdentity IdentityOf(std::size_t i) {
    return {.Device = i % 3, .Index = 1000 + i / 3};
}

TEST(FilesMet, SaysWhereEachFileWasMetFirstWhateverTheTableWasMadeFor) {
    for (const std::size_t madeFor : {std::size_t{0}, std::size_t{5000}}) {
        SCOPED_TRACE(madeFor);
        TFilesMet met(madeFor);
        for (std::size_t i = 0; i < 5000; ++i) {
            ASSERT_EQ(met.MeetFirst(IdentityOf(i), i), std::nullopt) << i;
        }
        // Each file again, under later places: the first place is kept.
        for (std::size_t i = 0; i < 5000; ++i) {
            ASSERT_EQ(met.MeetFirst(IdentityOf(i), 5000 + i), i) << i;
        }
        EXPECT_EQ(met.MeetFirst({.Device = 7, .Index = 1000}, 10'000), std::nullopt);
    }
}

} // namespace
} // namespace fourmend
