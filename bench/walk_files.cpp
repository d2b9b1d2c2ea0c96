// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder walk of fourmend-cli -R alone, through the same code and file services and with as
// many folders at once as its default, without reading any file: prints the AVI files below each
// folder named, one a line, as `find DIR -name '*.avi'` prints them, and what it could not look in
// on standard error.
//
//   walk-files FOLDER...
#include "FolderWalk.h"
#include "OutcomeText.h"
#include "PosixFileServices.h"
#include "RunOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    fourmend::TPosixFileServices services;
    const std::vector<std::string> named(argv + 1, argv + argc);
    const auto expanded =
        fourmend::ExpandFolders(named, {.Services = services, .Jobs = fourmend::DefaultJobs});
    std::string text;
    for (const auto& path : expanded.Selection.Paths) {
        text += path;
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    for (const auto& problem : expanded.Problems) {
        std::fprintf(stderr, "%s\n", fourmend::DescribeWalkProblem(problem).c_str());
    }
    return expanded.Problems.empty() ? 0 : 1;
}
