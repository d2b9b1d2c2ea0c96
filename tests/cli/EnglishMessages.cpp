// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdlib>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

// The tests hold fourmend-cli's English texts: every fourmend-cli they start speaks English,
// whatever language the caller's environment asks for, while the rest of the locale stays the
// caller's. The tests of other languages give their programs an environment of their own.
class TEnglishMessages : public ::testing::Environment {
public:
    void SetUp() override {
        ::unsetenv("LANGUAGE");
        ::unsetenv("LC_ALL");
        ::setenv("LC_MESSAGES", "C", 1);
    }
};

const auto* const EnglishMessages = ::testing::AddGlobalTestEnvironment(new TEnglishMessages);

} // namespace
} // namespace fourmend
