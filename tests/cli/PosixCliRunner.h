// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CliRunner.h"

#include <memory>

namespace fourmend::testing {

// fourmend-cli run as a process of its own, in a fresh temporary folder; the AVI files are made
// with ffmpeg once for all tests, and the tests skipped where it is not installed.
std::unique_ptr<TCliRunner> MakePosixCliRunner();

} // namespace fourmend::testing
