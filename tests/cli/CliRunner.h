// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fourmend::testing {

// What a run of fourmend-cli gave back.
struct TCliResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// fourmend-cli, the AVI files ffmpeg's muxer wrote for it and a folder of the test's own, as one
// platform reaches them: the program's path, how it is run, how paths are written and files read.
class TCliRunner {
public:
    virtual ~TCliRunner() = default;

    // Why the tests cannot run here, or empty when they can.
    virtual std::string Unavailable() const { return {}; }
    virtual TCliResult Run(const std::vector<std::string>& arguments) const = 0;

    // The test's folder, and the path of `name` in it.
    virtual std::string Folder() const = 0;
    virtual std::string File(const std::string& name) const = 0;

    // Copies the AVI file `fixture` to `path`.
    virtual void CopyFixture(const std::string& fixture, const std::string& path) const = 0;
    virtual std::vector<std::uint8_t> ReadBytes(const std::string& path) const = 0;
    // Checks that a decoder plays the file without a complaint, where the platform has one.
    virtual void ExpectDecodes(const std::string& path) const = 0;
};

// Makes a runner with a fresh folder for one test.
using TCliRunnerMaker = std::unique_ptr<TCliRunner> (*)();

// How a test's runner reads where GoogleTest names the test's parameter (its test list, and so
// ctest's names): as what it is, not as the address of its maker, which changes with every run.
inline void PrintTo(TCliRunnerMaker, std::ostream* out) {
    *out << "runner";
}

} // namespace fourmend::testing
