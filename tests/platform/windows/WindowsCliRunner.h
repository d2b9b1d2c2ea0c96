// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CliRunner.h"

#include <memory>

namespace fourmend::testing {

// fourmend-cli.exe run as a child process, in a fresh folder under the Windows temporary folder,
// on the AVI files the build machine's ffmpeg made; paths are UTF-8 with backslashes.
std::unique_ptr<TCliRunner> MakeWindowsCliRunner();

} // namespace fourmend::testing
