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

// Whether a file met again was dealt with, and where: the first name that met it while no name
// could deal with it, the name that did once one did.
TEST(FilesMet, SaysHowEachFileWasMetBeforeWhateverTheTableWasMadeFor) {
    for (const std::size_t madeFor : {std::size_t{0}, std::size_t{5000}}) {
        SCOPED_TRACE(madeFor);
        TFilesMet met(madeFor);
        for (std::size_t i = 0; i < 5000; ++i) {
            ASSERT_EQ(met.Meet(IdentityOf(i), i), std::nullopt) << i;
        }
        // Each file again, under later places; every other one was dealt with there.
        for (std::size_t i = 0; i < 5000; ++i) {
            const auto earlier = met.Meet(IdentityOf(i), 5000 + i);
            ASSERT_TRUE(earlier) << i;
            ASSERT_EQ(earlier->Index, i);
            ASSERT_FALSE(earlier->DealtWith);
            if (i % 2 == 0) {
                met.DealtWith(IdentityOf(i), 5000 + i);
            }
        }
        for (std::size_t i = 0; i < 5000; ++i) {
            const auto earlier = met.Meet(IdentityOf(i), 10'000 + i);
            ASSERT_TRUE(earlier) << i;
            EXPECT_EQ(earlier->Index, i % 2 == 0 ? 5000 + i : i) << i;
            EXPECT_EQ(earlier->DealtWith, i % 2 == 0) << i;
        }
        EXPECT_EQ(met.Meet({.Device = 7, .Index = 1000}, 20'000), std::nullopt);
    }
}

} // namespace
} // namespace fourmend
