// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemErrorWords.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

// The command line gives the system's words in its locale's character set; a window, whose texts
// are all UTF-8, in UTF-8 whatever that set is, so that one line never mixes the two.
TEST(SystemErrorWords, AreInTheLocalesSetForTheCommandLineAndInUtf8ForAWindow) {
    ::setenv("LOCPATH", FOURMEND_PRIVATE_LOCALES, 1);
    ::setenv("LC_ALL", "de_DE.ISO-8859-1", 1);
    ::unsetenv("LANGUAGE");
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    const TFileError noSpace = TFileError::Unlisted(ENOSPC);

    EXPECT_EQ(FileErrorInSystemWords(noSpace),
              "I/O error 28 (Auf dem Ger\xe4t ist kein Speicherplatz mehr verf\xfc"
              "gbar)");
    EXPECT_EQ(FileErrorInUtf8SystemWords(noSpace),
              "I/O error 28 (Auf dem Ger\xc3\xa4t ist kein Speicherplatz mehr verf\xc3\xbc"
              "gbar)");
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace fourmend
