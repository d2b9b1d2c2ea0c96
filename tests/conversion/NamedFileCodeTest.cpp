// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The listing's read of a file's code by its name, over files in memory.

#include "NamedFileCode.h"
#include "AviBytes.h"
#include "FaultyFileServices.h"
#include "HeaderPlacementFiles.h"
#include "MemoryFileServices.h"
#include "OutcomeText.h"

#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Files whose header is laid out otherwise than usual, or that are no AVI files at all, each
// holding "div3" at the usual offset or elsewhere.
TEST(NamedFileCode, FindsTheCodeWhereTheHeaderPutsItOrSaysWhyThereIsNone) {
    const THeaderPlacementFiles placed;
    TMemoryFileServices files;
    placed.AddTo(files);
    const std::vector<std::string>& selection = placed.Names;

    std::vector<std::string> listed;
    for (const auto& name : selection) {
        listed.push_back(DescribeReading(name, ReadHandlerCode(files, name)));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "audio-first.avi: div3 (at offset 214)",
                          "junk-first.avi: DIV3 (at offset 3120)",
                          "audio-only.avi: AVI file without a video stream",
                          "text.avi: not an AVI file",
                          "damaged.avi: damaged AVI header",
                      }));
}

// Each call the read makes failing in turn: the name that could not be had is not opened, the
// file whose size or header could not be read is not read, and no handle is left open.
TEST(NamedFileCode, SaysWhichCallFailedAndLeavesNoFileOpen) {
    struct TFaultCase {
        const char* Name;
        TCall Call;
        int Occurrence;
        std::string Line;
    };
    const std::vector<TFaultCase> cases = {
        {"attributes", TCall::GetAttributes, 1, "a.avi: cannot open: I/O error 5"},
        {"open", TCall::Open, 1, "a.avi: cannot open: I/O error 5"},
        {"size", TCall::GetInfo, 1, "a.avi: cannot read: I/O error 5"},
        {"first read", TCall::ReadAt, 1, "a.avi: cannot read: I/O error 5"},
        {"read on past the first", TCall::ReadAt, 2, "a.avi: cannot read: I/O error 5"},
    };
    // The video stream after 20,000 bytes of JUNK: the header takes a second read.
    const TBytes longHeader = Riff(
        "AVI ",
        {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(20'000)), StreamList("vids", "div3")}),
         List("movi", {Chunk("00dc", Pattern(300))})});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryFileServices files;
        files.AddFile("a.avi", longHeader);
        TFaultyFileServices faulty(files, c.Call, c.Occurrence);
        const TCodeReading reading = ReadHandlerCode(faulty, "a.avi");
        EXPECT_EQ(DescribeReading("a.avi", reading), c.Line);
        EXPECT_EQ(reading.Header, std::nullopt);
        EXPECT_EQ(faulty.FailedCalls, std::vector<TCall>{c.Call});
        EXPECT_EQ(files.OpenHandleCount(), 0u);
    }
}

TEST(NamedFileCode, AFolderIsNeverOpened) {
    TMemoryFileServices files;
    files.AddFolder("folder");
    TFaultyFileServices watched(files);
    std::vector<TCall> calls;
    watched.OnCall = [&](TCall call) { calls.push_back(call); };
    const TCodeReading reading = ReadHandlerCode(watched, "folder");
    EXPECT_EQ(DescribeReading("folder", reading), "folder: not a regular file");
    EXPECT_TRUE(reading.Folder);
    EXPECT_EQ(calls, std::vector<TCall>{TCall::GetAttributes});
}

} // namespace
} // namespace fourmend
