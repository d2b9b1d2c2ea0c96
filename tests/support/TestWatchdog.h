// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace fourmend::testing {

// Names what a test waits for while the object lives. Linked into a test program, the watchdog
// ends the program when one of its tests runs longer than any test of it ever should, printing
// the test's name and the innermost wait named, so that a hang fails at once and says where
// rather than running silently into ctest's time limit.
class TWaitingFor {
public:
    explicit TWaitingFor(std::string what);
    TWaitingFor(const TWaitingFor&) = delete;
    TWaitingFor& operator=(const TWaitingFor&) = delete;
    ~TWaitingFor();
};

} // namespace fourmend::testing
