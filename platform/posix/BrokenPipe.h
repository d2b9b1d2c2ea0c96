// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace fourmend {

// Makes a write to a pipe whose reader has gone fail (EPIPE) instead of ending the process with
// SIGPIPE, so that a command whose output is cut short (`| head -1`) finishes its work and then
// says that its output could not be written.
void TakeBrokenPipesAsWriteErrors();

} // namespace fourmend
