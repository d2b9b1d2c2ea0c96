// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fourmend::testing {

// What `work` returned, run in a child process that a folder's permissions bind as they bind any
// user: where this process is root, the child gives up the capabilities that let root read and
// search every folder (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH). None when the child could not give
// them up or did not end normally; `work` must not use the test's assertions, which the child
// cannot report.
std::optional<std::string> RunBoundByPermissions(const std::function<std::string()>& work);

} // namespace fourmend::testing
