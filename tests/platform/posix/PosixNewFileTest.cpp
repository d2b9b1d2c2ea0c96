// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileGuards.h"
#include "NewFile.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <unistd.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// The second term keeps the pattern from repeating every 256 bytes. Byte 0 is 0, and byte 256
// would be 0 again (1792 modulo 256), but 256 / 251 adds 1. A copy that is off by 256 bytes
// therefore shows.
std::vector<std::uint8_t> Counting(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// Just the characters of the text, without a zero at the end.
std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

class PosixNewFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto opened = Services.OpenFolder(Dir.Path());
        ASSERT_TRUE(opened);
        // The guard can be made only once the folder is open, which is why it sits in an optional.
        Folder.emplace(Services, opened->Handle);
    }

    // The new file `name`, which must not exist yet.
    TFileHandle Create(const std::string& name) {
        const auto created = Services.CreateNewFile(Folder->Get(), name);
        EXPECT_TRUE(created && *created) << name;
        // On a failure, which is already recorded above, an empty handle is returned rather than
        // reading a result that is not there.
        return created && *created ? **created : TFileHandle{};
    }

    TTempDir Dir;
    TPosixFileServices Services;
    // Declared last, so it is destroyed first, while the services it was given and the folder on
    // disk still exist.
    std::optional<TOpenFolder> Folder;
};

TEST_F(PosixNewFileTest, CreatesOnlyANameNothingHasNotEvenADanglingLink) {
    WriteFile(Dir.File("taken"), Text("old"));
    ASSERT_EQ(::symlink("nowhere", Dir.File("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("taken", Dir.File("link").c_str()), 0);

    for (const std::string name : {"taken", "dangling", "link"}) {
        const auto created = Services.CreateNewFile(Folder->Get(), name);
        ASSERT_TRUE(created) << name;
        // A taken name is an answer and not an error: the outer result holds, the inner one is
        // empty. A caller can then try another name.
        EXPECT_FALSE(*created) << name;
    }
    // Had the dangling link been followed, the file would have been created at its target.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("nowhere")));
    EXPECT_EQ(ReadFile(Dir.File("taken")), Text("old"));

    const TFileHandle file = Create("new");
    EXPECT_FALSE(Services.WriteAt(file, 0, Text("joined")));
    EXPECT_FALSE(Services.FlushFile(file));
    EXPECT_FALSE(Services.Close(file));
    EXPECT_EQ(ReadFile(Dir.File("new")), Text("joined"));

    // The name must be a single one within the folder held; with a slash it is refused, whether or
    // not "sub" exists.
    const auto nested = Services.CreateNewFile(Folder->Get(), "sub/new");
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.Error().Message, "Invalid filename");
}

TEST_F(PosixNewFileTest, RenamesIntoPlaceReplacingOnlyWhenAsked) {
    WriteFile(Dir.File("out.avi"), Text("old"));
    const TFileHandle file = Create(".out.avi.tmp");
    ASSERT_FALSE(Services.WriteAt(file, 0, Text("new")));

    // The last argument says whether an existing file may be replaced. Without it, the call works
    // but answers false, and both files stay as they were.
    const auto kept = Services.RenameNewFile(Folder->Get(), file, ".out.avi.tmp", "out.avi", false);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(*kept);
    EXPECT_EQ(ReadFile(Dir.File("out.avi")), Text("old"));
    EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{".out.avi.tmp", "out.avi"}));

    // The refused attempt used nothing up: the same handle and temporary name serve for the second
    // one.
    const auto replaced =
        Services.RenameNewFile(Folder->Get(), file, ".out.avi.tmp", "out.avi", true);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(*replaced);
    EXPECT_EQ(ReadFile(Dir.File("out.avi")), Text("new"));
    EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{"out.avi"}));
    EXPECT_FALSE(Services.Close(file));

    const TFileHandle other = Create(".b.tmp");
    const auto renamed = Services.RenameNewFile(Folder->Get(), other, ".b.tmp", "b.avi", false);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(*renamed);
    EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{"b.avi", "out.avi"}));
    EXPECT_FALSE(Services.Close(other));
}

TEST_F(PosixNewFileTest, RenamesOrRemovesOnlyWhileTheNameStillReachesTheFileMade) {
    const TFileHandle file = Create(".tmp");
    // Someone who may write to the folder puts another file under the temporary name.
    ASSERT_EQ(::rename(Dir.File(".tmp").c_str(), Dir.File("moved").c_str()), 0);
    // From here on, the name .tmp and the handle stand for two different files.
    WriteFile(Dir.File(".tmp"), Text("theirs"));

    const auto renamed = Services.RenameNewFile(Folder->Get(), file, ".tmp", "out.avi", false);
    // The rename is an error, since the file made can no longer be put in place by this name.
    EXPECT_FALSE(renamed);
    // The removal reports no error but leaves the other file alone.
    EXPECT_FALSE(Services.RemoveNewFile(Folder->Get(), file, ".tmp"));
    EXPECT_EQ(ReadFile(Dir.File(".tmp")), Text("theirs"));
    EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{".tmp", "moved"}));
    EXPECT_FALSE(Services.Close(file));

    const TFileHandle ours = Create(".ours");
    EXPECT_FALSE(Services.RemoveNewFile(Folder->Get(), ours, ".ours"));
    EXPECT_FALSE(Services.Close(ours));
    EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{".tmp", "moved"}));
}

TEST_F(PosixNewFileTest, CopiesARangeWithTheKernelAndThroughTheBuffer) {
    // Longer than the buffer, so that the buffer's way goes round more than once.
    const auto source = Counting(TPosixFileServices::CopyBufferSize * 2 + 12345);
    WriteFile(Dir.File("piece"), source);
    const auto piece = Services.Open(Dir.File("piece"), TOpenAccess::oaRead);
    ASSERT_TRUE(piece);
    const TOpenFile pieceFile(Services, *piece);
    for (const bool throughBuffer : {false, true}) {
        // Switches between the two ways of copying, which must give the same bytes and the same
        // error.
        Services.CopyThroughBuffer = throughBuffer;
        const std::string name = throughBuffer ? "buffered" : "kernel";
        const TFileHandle target = Create(name);
        ASSERT_FALSE(Services.WriteAt(target, 0, Text("RIFF")));
        // The offsets, 3 in the source and 4 in the target, differ and are not aligned. The range
        // ends 7 bytes before the end of the source, so copying up to the end would be wrong.
        const std::uint64_t from = 3;
        const std::uint64_t length = source.size() - 10;
        EXPECT_FALSE(Services.CopyRange(*piece, from, target, 4, length)) << name;

        // Only 2 bytes are left from here but 5 are asked for, so the source ends in the middle of
        // the copy.
        const auto failed = Services.CopyRange(*piece, source.size() - 2, target, 4 + length, 5);
        ASSERT_TRUE(failed) << name;
        EXPECT_EQ(failed->Message, "Read beyond end of file") << name;
        EXPECT_FALSE(Services.Close(target));

        auto expected = Text("RIFF");
        expected.insert(expected.end(), source.begin() + from, source.begin() + from + length);
        // The failed copy may have put its first bytes behind the good range, so only the expected
        // length is asked for.
        const auto copied = ReadFile(Dir.File(name), expected.size());
        EXPECT_TRUE(copied == expected) << name;
    }
}

// In the inner block the object goes out of scope without a commit, and its destructor removes the
// temporary file, half-written bytes included.
TEST_F(PosixNewFileTest, NewFileLeavesNothingUnlessCommitted) {
    {
        TNewFile file(Services, Folder->Get(), "out.avi");
        ASSERT_FALSE(file.Create());
        // The temporary name is built from the final one and starts with a dot, which hides it
        // from plain listings.
        EXPECT_TRUE(file.TemporaryName().starts_with(".out.avi.fourmend-"));
        EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{file.TemporaryName()}));
        ASSERT_FALSE(Services.WriteAt(file.Get(), 0, Text("half")));
    }
    EXPECT_TRUE(NamesIn(Dir.Path()).empty());

    TNewFile file(Services, Folder->Get(), "out.avi");
    ASSERT_FALSE(file.Create());
    ASSERT_FALSE(Services.WriteAt(file.Get(), 0, Text("whole")));
    const auto committed = file.Commit(false);
    ASSERT_TRUE(committed);
    EXPECT_TRUE(*committed);
    EXPECT_EQ(NamesIn(Dir.Path()), (std::vector<std::string>{"out.avi"}));
    EXPECT_EQ(ReadFile(Dir.File("out.avi")), Text("whole"));
}

} // namespace
} // namespace fourmend
