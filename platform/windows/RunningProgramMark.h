// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "OwnedHandle.h"

namespace fourmend {

// Tells the setup and the uninstaller, for as long as it lives, that a Fourmend program is
// running, so that they ask for it to be closed before they replace or remove its files. The mark
// is a named mutex that nobody waits on, made twice: in the session's own namespace
// ("Local\Fourmend.Running"), which the setup of the same user always sees, and in the global one
// ("Global\Fourmend.Running"), which a setup for all users also sees from another user's session,
// whose programs in Program Files it would replace too. A mark that cannot be made is left out:
// the program runs all the same, and the setup still finds its files in use.
class TRunningProgramMark {
public:
    TRunningProgramMark();

private:
    TOwnedHandle Local;
    TOwnedHandle Global;
};

} // namespace fourmend
