// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileGuards.h"
#include "NewFile.h"
#include "TestFiles.h"
#include "WindowsFileServices.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// Checks, on a real temporary folder, how the Windows file services create, write, copy and rename
// new files. The fixture opens the folder in SetUp, and the tests then name files relative to that
// open handle while checking the results by path through the standard library. One test drives the
// service calls directly, and the other goes through TNewFile to see what is left with and without
// a commit.
std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

class WindowsNewFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto opened = Services.OpenFolder(Folder.Path());
        ASSERT_TRUE(opened);
        Open.emplace(Services, opened->Handle);
    }

    TFileHandle Create(const std::string& name) {
        const auto created = Services.CreateNewFile(Open->Get(), name);
        EXPECT_TRUE(created && *created) << name;
        // The outer check is for failure and the inner one for a name already taken; either gives
        // an empty handle.
        return created && *created ? **created : TFileHandle{};
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(Folder.Path()))) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no set order, so the names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TTempFolder Folder;
    TWindowsFileServices Services;
    // Declared last so that it is destroyed first, while Services and Folder still exist.
    std::optional<TOpenFolder> Open;
};

TEST_F(WindowsNewFileTest, CreatesOnlyANameNothingHasAndRenamesThroughItsHandle) {
    WriteBytes(Folder.File("out.avi"), Text("old"));
    const auto taken = Services.CreateNewFile(Open->Get(), "out.avi");
    ASSERT_TRUE(taken);
    EXPECT_FALSE(*taken);

    const TFileHandle file = Create(".out.avi.tmp");
    ASSERT_FALSE(Services.WriteAt(file, 0, Text("new")));
    EXPECT_FALSE(Services.FlushFile(file));
    // Refusing to replace is a plain false, not an error, and the same handle serves for the
    // second attempt.
    const auto kept = Services.RenameNewFile(Open->Get(), file, ".out.avi.tmp", "out.avi", false);
    ASSERT_TRUE(kept) << kept.Error().Message;
    EXPECT_FALSE(*kept);
    EXPECT_EQ(ReadBytes(Folder.File("out.avi")), Text("old"));

    const auto replaced =
        Services.RenameNewFile(Open->Get(), file, ".out.avi.tmp", "out.avi", true);
    ASSERT_TRUE(replaced) << replaced.Error().Message;
    EXPECT_TRUE(*replaced);
    EXPECT_FALSE(Services.Close(file));
    EXPECT_EQ(ReadBytes(Folder.File("out.avi")), Text("new"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.avi"}));
}

TEST_F(WindowsNewFileTest, CopiesARangeAndRemovesTheFileMadeThroughItsHandle) {
    std::vector<std::uint8_t> source(TWindowsFileServices::CopyBufferSize + 4321);
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The i / 509 term breaks the 256-byte repeat of i * 13: bytes 256 and 512 would both be
        // 0, but are 0 and 1.
        source[i] = static_cast<std::uint8_t>(i * 13 + i / 509);
    }
    WriteBytes(Folder.File("piece.avi"), source);
    const auto piece = Services.Open(Folder.File("piece.avi"), TOpenAccess::oaRead);
    ASSERT_TRUE(piece);
    const TOpenFile pieceFile(Services, *piece);
    {
        TNewFile file(Services, Open->Get(), "out.avi");
        ASSERT_FALSE(file.Create());
        EXPECT_FALSE(Services.CopyRange(*piece, 1, file.Get(), 0, source.size() - 1));
        // One byte is left at this offset and two are asked for.
        const auto failed = Services.CopyRange(*piece, source.size() - 1, file.Get(), 0, 2);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->Message, "Read beyond end of file");
        EXPECT_EQ(Names().size(), 2U);
    }
    // Leaving the scope without Commit has removed the new file.
    EXPECT_EQ(Names(), (std::vector<std::string>{"piece.avi"}));

    TNewFile file(Services, Open->Get(), "out.avi");
    ASSERT_FALSE(file.Create());
    EXPECT_FALSE(Services.CopyRange(*piece, 1, file.Get(), 0, source.size() - 1));
    const auto committed = file.Commit(false);
    ASSERT_TRUE(committed) << committed.Error().Message;
    EXPECT_TRUE(*committed);
    // The copy began at source offset 1, so the first source byte is missing from the result.
    EXPECT_TRUE(ReadBytes(Folder.File("out.avi")) ==
                std::vector<std::uint8_t>(source.begin() + 1, source.end()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.avi", "piece.avi"}));
}

} // namespace
} // namespace fourmend
