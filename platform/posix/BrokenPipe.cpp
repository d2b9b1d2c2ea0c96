// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrokenPipe.h"

#include <csignal>

namespace fourmend {

void TakeBrokenPipesAsWriteErrors() {
    ::signal(SIGPIPE, SIG_IGN);
}

} // namespace fourmend
