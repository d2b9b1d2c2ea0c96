// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// fourmend-cli -R over folders on disk: what a folder stands for, what the walk does not follow,
// what it says when it cannot look in a folder, and that it stops untouched when interrupted.

#include "CommandInProcess.h"
#include "CommandLine.h"
#include "CountdownInterruption.h"
#include "FaultyFileServices.h"
#include "PermissionBound.h"
#include "PosixFileServices.h"
#include "TempDir.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

TCommandResult Command(std::vector<std::string> arguments, TFileServices& services,
                       const TInterruption* interruption = nullptr) {
    return RunCommandInProcess(std::move(arguments), services,
                               TConsole{.Interruption = interruption});
}

class RecursiveTest : public ::testing::Test {
protected:
    // An AVI file carrying div3 at `name` under the test's folder, its folders made as needed.
    std::string Avi(const std::string& name) {
        const std::string path = Dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, AviBytes("div3"));
        return path;
    }

    void Link(const std::string& name, const std::string& target) {
        std::filesystem::create_symlink(target, Dir.File(name));
    }

    TTempDir Dir;
    TPosixFileServices Services;
};

TEST_F(RecursiveTest, AFolderStandsForItsAviFilesInOrderAndLinksAreNotFollowed) {
    const std::string top = Dir.File("top");
    for (const char* name :
         {"top/b.avi", "top/B.AVI", "top/a.Avi", "top/Sub/c.avi", "top/sub/d.avi",
          "top/sub/deeper/e.avi", "outside/far.avi", "outside/folder/f.avi"}) {
        Avi(name);
    }
    // Files by other names, and an AVI name that is a pipe, which must not hold the walk up.
    WriteFile(Dir.File("top/notes.txt"), AviBytes("div3"));
    WriteFile(Dir.File("top/b.avi.part"), AviBytes("div3"));
    ASSERT_EQ(::mkfifo(Dir.File("top/pipe.avi").c_str(), 0600), 0);
    Link("top/linked.avi", "../outside/far.avi");
    Link("top/to-folder", "../outside/folder");
    Link("top/sub/loop", "..");

    const auto listed = Command({"--list", "-R", top}, Services);
    std::string expected = top + "/linked.avi: link, not followed, skipped\n";
    for (const char* name :
         {"/B.AVI", "/a.Avi", "/b.avi", "/Sub/c.avi", "/sub/d.avi", "/sub/deeper/e.avi"}) {
        expected += top + name + ": div3, 640x480, 25 fps, video DIV3, no audio\n";
    }
    EXPECT_EQ(listed.Out, expected + "All files share frame size, frame rate, video compression "
                                     "and audio format.\n");
    EXPECT_EQ(listed.ExitCode, 0) << listed.Err;

    // A file named and reached again through its folder is dealt with once.
    const auto run = Command({"-v", "-R", Dir.File("top/sub/d.avi"), top}, Services);
    EXPECT_EQ(run.Out, top + "/linked.avi: link, not followed, skipped\n" + //
                           top + "/sub/d.avi: div3 -> DIV3\n" +             //
                           top + "/B.AVI: div3 -> DIV3\n" +                 //
                           top + "/a.Avi: div3 -> DIV3\n" +                 //
                           top + "/b.avi: div3 -> DIV3\n" +                 //
                           top + "/Sub/c.avi: div3 -> DIV3\n" +             //
                           top + "/sub/d.avi: same file as " + top + "/sub/d.avi, skipped\n" + top +
                           "/sub/deeper/e.avi: div3 -> DIV3\n" +
                           "Before processing there were 0 'captured' files and 6 'new "
                           "compressed' files.\n6 files were processed correctly.\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.ExitCode, 0);
    for (const char* untouched :
         {"top/notes.txt", "top/b.avi.part", "outside/far.avi", "outside/folder/f.avi"}) {
        EXPECT_EQ(CodeAt(Dir.File(untouched)), "div3") << untouched;
    }
}

TEST_F(RecursiveTest, AFolderThatCannotBeOpenedIsNamedAndTheOthersAreDone) {
    const std::string top = Dir.File("top");
    Avi("top/1/a.avi");
    Avi("top/2/b.avi");
    Avi("top/3/c.avi");
    // Root reads any folder, so the refusal comes from the file services: the second subfolder.
    TFaultyFileServices refusing(Services, TCall::OpenChildFolder, 2,
                                 TFileError::FromTable(ecFileAccessDenied));

    const auto result = Command({"-R", top}, refusing);

    EXPECT_EQ(result.Err, "fourmend-cli: " + top + "/2: cannot open: File access denied\n");
    EXPECT_EQ(result.Out, "Before processing there were 0 'captured' files and 2 'new compressed' "
                          "files.\n2 files were processed correctly.\n");
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(CodeAt(Dir.File("top/2/b.avi")), "div3");
    EXPECT_EQ(CodeAt(Dir.File("top/3/c.avi")), "DIV3");
}

// A folder that may be read but not searched, as `chmod -R 644` leaves a tree: its listing shows
// a subfolder whose status cannot be asked. The subfolder is named with the system's words and
// the exit code is 3; the files elsewhere are done.
TEST_F(RecursiveTest, AnEntryThatCannotBeLookedAtIsNamedAndTheExitCodeIs3) {
    const std::string top = Dir.File("top");
    Avi("top/a.avi");
    Avi("top/p/sub/b.avi");
    ASSERT_EQ(::chmod(Dir.File("top/p").c_str(), 0644), 0);

    const auto result = RunBoundByPermissions([&] {
        TPosixFileServices services;
        const auto run = Command({"-R", top}, services);
        return std::to_string(run.ExitCode) + "\n" + run.Out + "--\n" + run.Err;
    });
    ::chmod(Dir.File("top/p").c_str(), 0755);

    ASSERT_TRUE(result) << "the folder permissions could not be made to bind";
    EXPECT_EQ(*result, "3\n"
                       "Before processing there were 0 'captured' files and 1 'new compressed' "
                       "files.\n1 files were processed correctly.\n--\n"
                       "fourmend-cli: " +
                           top + "/p/sub: cannot open: File access denied\n");
    EXPECT_EQ(CodeAt(Dir.File("top/a.avi")), "DIV3");
    EXPECT_EQ(CodeAt(Dir.File("top/p/sub/b.avi")), "div3");
}

// A file the walk finds deep in a tree, at a path longer than the system looks up at once, is
// processed as any other.
TEST_F(RecursiveTest, AFileDeeperThanPathMaxIsProcessed) {
    const std::string top = Dir.File("top");
    Avi("top/a.avi");
    const std::string deep = MakeDeepFolders(top, std::string(100, 'd'), 60);
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    InFolder(deep, [] { WriteFile("b.avi", AviBytes("div3")); });

    const auto result = Command({"-v", "-R", top}, Services);

    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, top + "/a.avi: div3 -> DIV3\n" + deep + "/b.avi: div3 -> DIV3\n" +
                              "Before processing there were 0 'captured' files and 2 'new "
                              "compressed' files.\n2 files were processed correctly.\n");
    EXPECT_EQ(result.ExitCode, 0);
    std::string code;
    InFolder(deep, [&] { code = CodeAt("b.avi"); });
    EXPECT_EQ(code, "DIV3");
}

// A subfolder swapped for a link, or for a file, between the listing and its open is not entered
// and is named as a folder that changed; the walk goes on with the others.
TEST_F(RecursiveTest, AFolderSwappedForALinkOrAFileDuringTheWalkIsNamedAsChanged) {
    const std::string top = Dir.File("top");
    Avi("top/a/x.avi");
    Avi("top/b/y.avi");
    Avi("top/c/z.avi");
    Avi("elsewhere/w.avi");
    TFaultyFileServices swapping(Services);
    int opens = 0;
    swapping.OnCall = [&](TCall call) {
        if (call != TCall::OpenChildFolder) {
            return;
        }
        if (++opens == 1) {
            std::filesystem::rename(top + "/a", Dir.File("a-moved"));
            Link("top/a", Dir.File("elsewhere"));
        } else if (opens == 3) {
            std::filesystem::rename(top + "/c", Dir.File("c-moved"));
            WriteFile(top + "/c", AviBytes("div3"));
        }
    };

    const auto result = Command({"-R", top}, swapping);

    EXPECT_EQ(result.Err,
              "fourmend-cli: " + top + "/a: folder changed while being looked in, skipped\n" +
                  "fourmend-cli: " + top + "/c: folder changed while being looked in, skipped\n");
    EXPECT_EQ(result.Out, "Before processing there were 0 'captured' files and 1 'new compressed' "
                          "files.\n1 files were processed correctly.\n");
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(CodeAt(top + "/b/y.avi"), "DIV3");
    for (const char* untouched : {"elsewhere/w.avi", "a-moved/x.avi", "c-moved/z.avi", "top/c"}) {
        EXPECT_EQ(CodeAt(Dir.File(untouched)), "div3") << untouched;
    }
}

// Once the walk has closed the folder, another file takes a name it found: the run leaves it
// alone, and the listing does not read it.
TEST_F(RecursiveTest, ANameSwappedAfterTheWalkSawItIsLeftAlone) {
    for (const bool listing : {false, true}) {
        SCOPED_TRACE(listing ? "--list" : "run");
        const TTempDir dir;
        const std::string top = dir.File("top");
        std::filesystem::create_directory(top);
        WriteFile(top + "/a.avi", AviBytes("div3"));
        const std::string swapped = top + "/b.avi";
        WriteFile(swapped, AviBytes("div3"));
        const std::string other = dir.File("other.avi");
        WriteFile(other, AviBytes("div3"));
        TFaultyFileServices watched(Services);
        watched.OnCall = [&](TCall call) {
            if (call == TCall::CloseFolder) {
                std::filesystem::rename(other, swapped);
            }
        };

        if (listing) {
            const auto result = Command({"--list", "-R", top}, watched);
            EXPECT_TRUE(result.Out.ends_with(swapped + ": changed while being read\n"))
                << result.Out;
            EXPECT_EQ(result.ExitCode, 3);
        } else {
            const auto result = Command({"-R", top}, watched);
            EXPECT_EQ(result.Err, "fourmend-cli: " + swapped + ": changed while being processed\n");
            EXPECT_EQ(result.ExitCode, 3);
            EXPECT_EQ(CodeAt(top + "/a.avi"), "DIV3");
            EXPECT_EQ(CodeAt(swapped), "div3"); // the file moved in, as it came
        }
    }
}

TEST_F(RecursiveTest, AnInterruptionDuringTheWalkStopsItWithNothingChanged) {
    const std::string top = Dir.File("top");
    Avi("top/a.avi");
    Avi("top/sub/b.avi");
    for (const int asked : {0, 1, 2}) {
        SCOPED_TRACE(asked);
        const TCountdownInterruption interruption(asked);
        const int descriptors = OpenDescriptorCount();

        const auto result = Command({"-v", "-R", top}, Services, &interruption);

        EXPECT_EQ(result.ExitCode, 130);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "fourmend-cli: Interrupted by signal 2.\n");
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
        EXPECT_EQ(CodeAt(Dir.File("top/a.avi")), "div3");
        EXPECT_EQ(CodeAt(Dir.File("top/sub/b.avi")), "div3");
    }
}

} // namespace
} // namespace fourmend
