// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowsCliRunner.h"

#include "ChildProcess.h"
#include "TestFiles.h"

#include <filesystem>
#include <utility>

namespace fourmend::testing {

namespace {

const std::string Cli = FOURMEND_CLI_PATH;
const std::string Fixtures = FOURMEND_AVI_FIXTURES;

class TWindowsCliRunner final : public TCliRunner {
public:
    TCliResult Run(const std::vector<std::string>& arguments) const override {
        std::vector<std::string> command = {Cli};
        command.insert(command.end(), arguments.begin(), arguments.end());
        TChildResult result = RunChild(command);
        return {static_cast<int>(result.ExitCode), std::move(result.Out), std::move(result.Err)};
    }

    std::string Folder() const override { return TestFolder.Path(); }
    std::string File(const std::string& name) const override { return TestFolder.File(name); }

    void CopyFixture(const std::string& fixture, const std::string& path) const override {
        std::filesystem::copy_file(NativePath(Fixtures + "/" + fixture), NativePath(path));
    }

    std::vector<std::uint8_t> ReadBytes(const std::string& path) const override {
        return testing::ReadBytes(path);
    }

    // No decoder runs under Wine: the bytes compared with the copy's are the check.
    void ExpectDecodes(const std::string&) const override {}

private:
    TTempFolder TestFolder;
};

} // namespace

std::unique_ptr<TCliRunner> MakeWindowsCliRunner() {
    return std::make_unique<TWindowsCliRunner>();
}

} // namespace fourmend::testing
