// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder walk over folders in memory: which files a named folder stands for, in which order,
// what it does not follow, and that a run deals only with the files the walk saw. Free of any
// platform, so that it runs in the Windows build too.

#include "FolderWalk.h"
#include "AviBytes.h"
#include "BatchRun.h"
#include "CountdownInterruption.h"
#include "MemoryFileServices.h"
#include "NamedFileCode.h"
#include "OutcomeText.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// A path as the walk writes it on this platform, from one written with slashes.
std::string Native(std::string path) {
    // On Windows preferred_separator is a wide character, hence the cast back to char; where the
    // separator is already a slash, the replacement changes nothing.
    std::replace(path.begin(), path.end(), '/',
                 static_cast<char>(std::filesystem::path::preferred_separator));
    return path;
}

// Works on its own copy of the list, so the caller's slash-written paths stay usable for looking
// files up in memory.
std::vector<std::string> NativeAll(std::vector<std::string> paths) {
    for (auto& path : paths) {
        path = Native(path);
    }
    return paths;
}

// Each problem in the words a user would read, followed by " @" and the number of files found
// before it. The number pins the problem's place among the files: a folder met after top/a.avi and
// top/1/x.avi gives "@2".
std::vector<std::string> ProblemLines(const TExpandedSelection& expanded) {
    std::vector<std::string> lines;
    for (const auto& problem : expanded.Problems) {
        lines.push_back(DescribeWalkProblem(problem) + " @" + std::to_string(problem.FilesBefore));
    }
    return lines;
}

// A walk with neither a callback for files found nor an interruption; tests that need one of those
// call ExpandFolders themselves.
TExpandedSelection Expand(TFileServices& services, const std::vector<std::string>& named) {
    return ExpandFolders(named, TFolderWalkContext{.Services = services});
}

// One ordering rule and the paths it must give. Expected is written with slashes, because the test
// uses it both through NativeAll, for the walk's own spelling, and as it stands, to look up
// identities in memory.
struct TOrderCase {
    const char* Platform;
    bool IgnoreCase;
    std::vector<std::string> Expected;
};

// The same tree is walked under both name orders. By bytes, capitals come before small letters, so
// B.avi precedes a.AVI and Sub precedes a2; with case ignored, a.AVI comes before B.avi and Sub
// goes last. In both orders a folder's own files come first, and each subfolder is finished, Sub
// before Sub/deep, ahead of the next one.
TEST(FolderWalk, EachFoldersAviFilesInNameOrderComeBeforeItsSubfolders) {
    const std::vector<TOrderCase> cases = {
        {"byte order",
         false,
         {"top/B.avi", "top/a.AVI", "top/c.Avi", "top/Sub/x.avi", "top/Sub/deep/y.avi",
          "top/a2/z.avi", "top/empty-named.avi/w.avi"}},
        {"letters of either case alike",
         true,
         {"top/a.AVI", "top/B.avi", "top/c.Avi", "top/a2/z.avi", "top/empty-named.avi/w.avi",
          "top/Sub/x.avi", "top/Sub/deep/y.avi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Platform);
        TMemoryFileServices files;
        files.NamesIgnoreCase = c.IgnoreCase;
        files.BatchSize = 2;
        files.AddFolder("top");
        // The files are added out of order, so that the expected order has to come from the walk's
        // sorting and not from the order of insertion.
        for (const char* name : {"top/c.Avi", "top/B.avi", "top/a.AVI", "top/Sub/x.avi",
                                 "top/Sub/deep/y.avi", "top/a2/z.avi", "top/empty-named.avi/w.avi",
                                 // not AVI files by their names
                                 "top/notes.txt", "top/a.avi.part", "top/avi", "top/Sub/.avix"}) {
            files.AddFile(name, AviBytes("div3"));
        }
        // A folder called empty-named.avi must be entered like any other folder; its name must not
        // get it listed as a file, and its w.avi must be found.
        for (const char* folder : {"top/Sub", "top/Sub/deep", "top/a2", "top/empty-named.avi"}) {
            files.AddFolder(folder);
        }
        files.AddFolder("top/a2/nothing");
        files.AddFolder("top/device.avi"); // a folder, walked, but empty

        std::vector<std::size_t> found;
        const auto expanded = ExpandFolders(
            {"top"}, TFolderWalkContext{.Services = files, .OnFilesFound = [&](std::size_t n) {
                                            // The callback gets a running total, not the size of a
                                            // step. That is why the recorded numbers may not fall
                                            // and the last one must equal the seven files
                                            // expected.
                                            found.push_back(n);
                                        }});

        EXPECT_EQ(expanded.Selection.Paths, NativeAll(c.Expected));
        // Identities runs parallel to Paths, one entry for each path. The size is asserted first
        // because the loop below indexes by the expected paths.
        ASSERT_EQ(expanded.Selection.Identities.size(), c.Expected.size());
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            // The identity the walk noted must be the file's own, since the later run relies on it
            // to tell whether a name still reaches the same file.
            EXPECT_EQ(expanded.Selection.Identities[i],
                      files.GetAttributes(c.Expected[i])->Identity);
        }
        EXPECT_TRUE(expanded.Problems.empty());
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(found.back(), c.Expected.size());
        EXPECT_EQ(files.OpenFolderCount(), 0u);
    }
}

// Only folders are replaced by their files. Text files, AVI files and names that do not exist pass
// through in their places, so that the run can report on them itself. "top/" is expanded as well,
// and because it already ends in a separator, the slash the user typed stays in "top/a.avi".
TEST(FolderWalk, NamedItemsOtherThanFoldersStayAsNamed) {
    TMemoryFileServices files;
    files.AddFile("one.avi", AviBytes("div3"));
    files.AddFile("notes.txt", {});
    files.AddFolder("top");
    files.AddFile("top/a.avi", AviBytes("div3"));
    files.AddFolder("shown-through-a-link");
    files.AddFile("shown-through-a-link/b.avi", AviBytes("div3"));
    files.AddSymbolicLink("named-link", "shown-through-a-link");

    const auto expanded =
        Expand(files, {"notes.txt", "top", "gone", "one.avi", "named-link", "top/"});

    // A link the user names stands for its folder, as a named link stands for its file.
    EXPECT_EQ(expanded.Selection.Paths,
              (std::vector<std::string>{"notes.txt", Native("top/a.avi"), "gone", "one.avi",
                                        Native("named-link/b.avi"), "top/a.avi"}));
    // Entries 0, 2 and 3 are notes.txt, gone and one.avi, which the walk did not find in a folder
    // and so has no identity for. Entry 1 came from listing top and must carry one.
    EXPECT_EQ(expanded.Selection.Identities[0], std::nullopt);
    EXPECT_EQ(expanded.Selection.Identities[2], std::nullopt);
    EXPECT_EQ(expanded.Selection.Identities[3], std::nullopt);
    EXPECT_NE(expanded.Selection.Identities[1], std::nullopt);
}

// Following top/sub/loop would lead back to top without end. A link is reported only if its name
// ends like an AVI file's, so to-folder and loop are passed over in silence, while Loop.AVI is
// named although it leads to a folder.
TEST(FolderWalk, LinksAreNeverFollowedAndALinkedAviFileIsNamed) {
    TMemoryFileServices files;
    files.AddFolder("top");
    files.AddFolder("top/sub");
    files.AddFolder("elsewhere");
    files.AddFile("elsewhere/far.avi", AviBytes("div3"));
    files.AddFile("top/sub/real.avi", AviBytes("div3"));
    files.AddSymbolicLink("top/linked.avi", "elsewhere/far.avi");
    files.AddSymbolicLink("top/to-folder", "elsewhere");
    files.AddSymbolicLink("top/sub/loop", "top");
    files.AddSymbolicLink("top/sub/Loop.AVI", "top"); // a link to a folder named like a file

    const auto expanded = Expand(files, {"top"});

    // far.avi must not appear, neither through linked.avi nor through to-folder.
    EXPECT_EQ(expanded.Selection.Paths, NativeAll({"top/sub/real.avi"}));
    // Both lines end in @0: the link in top/sub is reported before real.avi beside it is counted.
    EXPECT_EQ(ProblemLines(expanded), (std::vector<std::string>{
                                          Native("top/linked.avi") + ": link, not followed, "
                                                                     "skipped @0",
                                          Native("top/sub/Loop.AVI") + ": link, not followed, "
                                                                       "skipped @0",
                                      }));
}

// Unreadable folders are tried in both positions, named by the user and met on the way down.
// Neither may end the walk: after closed, top is still expanded, and after top/2 the walk still
// reaches top/3.
TEST(FolderWalk, AFolderThatCannotBeReadIsNamedAndTheWalkGoesOn) {
    TMemoryFileServices files;
    files.AddFolder("top");
    files.AddFile("top/a.avi", AviBytes("div3"));
    for (const char* folder : {"top/1", "top/2", "top/3"}) {
        files.AddFolder(folder);
        files.AddFile(std::string(folder) + "/x.avi", AviBytes("div3"));
    }
    files.MakeUnreadable("top/2");
    files.AddFolder("closed");
    files.MakeUnreadable("closed");
    // An entry whose kind its folder's listing could not learn, whatever its name.
    files.AddFolder("top/3/dark");
    files.MakeKindUnknown("top/3/dark");

    const auto expanded = Expand(files, {"closed", "top"});

    EXPECT_EQ(expanded.Selection.Paths, NativeAll({"top/a.avi", "top/1/x.avi", "top/3/x.avi"}));
    // top/2 stands at @2 because top/a.avi and top/1/x.avi came before it. top/3/dark stands at @2
    // too, as it is reported before x.avi of the same folder is counted. It is reported even
    // though its name is not an AVI file's, since it might be a folder with files in it.
    EXPECT_EQ(
        ProblemLines(expanded),
        (std::vector<std::string>{"closed: cannot open: File access denied @0",
                                  Native("top/2") + ": cannot open: File access denied @2",
                                  Native("top/3/dark") + ": cannot open: File access denied @2"}));
    EXPECT_EQ(files.OpenFolderCount(), 0u);
}

// The names are swapped after top has been listed and before the walk opens them, so the listing
// says one thing and the opening meets another. The walk must notice this for a fresh folder, a
// link and a file alike, and take nothing from what now stands there.
TEST(FolderWalk, AFolderSwappedBetweenListingAndOpeningIsNotEntered) {
    TMemoryFileServices files;
    files.AddFolder("top");
    files.AddFolder("top/a");
    files.AddFile("top/a/x.avi", AviBytes("div3"));
    files.AddFolder("top/b");
    files.AddFile("top/b/y.avi", AviBytes("div3"));
    files.AddFolder("top/c");
    files.AddFolder("elsewhere");
    files.AddFile("elsewhere/z.avi", AviBytes("div3"));
    // Runs just before a subfolder is opened, with its path, which is the moment between listing
    // and opening that this test is about.
    files.BeforeOpenChild = [&](const std::string& path) {
        if (path == "top/a") { // another folder under the listed name
            files.Remove("top/a");
            // Removed and added again, the folder has the same name but is another folder, so
            // comparing names or kinds alone would not notice the swap.
            files.AddFolder("top/a");
            files.AddFile("top/a/other.avi", AviBytes("div3"));
        } else if (path == "top/b") { // a link to a folder elsewhere
            files.Remove("top/b");
            files.AddSymbolicLink("top/b", "elsewhere");
        } else if (path == "top/c") { // a file
            files.Remove("top/c");
            files.AddFile("top/c", AviBytes("div3"));
        }
    };

    const auto expanded = Expand(files, {"top"});

    // Neither other.avi from the new folder nor z.avi behind the link may be found, and so each
    // problem line below ends in @0.
    EXPECT_TRUE(expanded.Selection.Paths.empty());
    std::vector<std::string> expected;
    for (const char* folder : {"top/a", "top/b", "top/c"}) {
        expected.push_back(Native(folder) + ": folder changed while being looked in, skipped @0");
    }
    EXPECT_EQ(ProblemLines(expanded), expected);
    EXPECT_EQ(files.OpenFolderCount(), 0u);
}

// Builds four levels of five sibling folders with one file in each, 4 x 5 = 20 files, where only
// the sibling "0" has further folders. Open folders are a limited resource, so their number should
// grow with the depth of the tree and not with the count of siblings.
TEST(FolderWalk, HoldsOpenOnlyTheFoldersOnTheWayDown) {
    TMemoryFileServices files;
    files.AddFolder("top");
    std::size_t mostOpen = 0;
    std::string folder = "top";
    for (int depth = 1; depth <= 4; ++depth) {
        for (int sibling = 0; sibling < 5; ++sibling) {
            files.AddFolder(folder + "/" + std::to_string(sibling));
            files.AddFile(folder + "/" + std::to_string(sibling) + "/f.avi", AviBytes("div3"));
        }
        folder += "/0";
    }
    files.BeforeOpenChild = [&](const std::string&) {
        // Counted before the child is opened, so the child itself is not included: ahead of
        // top/0/0/0/0 the open ones are top, top/0, top/0/0 and top/0/0/0, which makes 4.
        mostOpen = std::max(mostOpen, files.OpenFolderCount());
    };

    const auto expanded = Expand(files, {"top"});

    EXPECT_EQ(expanded.Selection.Paths.size(), 20u);
    EXPECT_EQ(mostOpen, 4u); // top and the three folders below it on the way to the deepest
}

// The interruption comes after a different number of looks in each round, from 0 to 5. Since each
// round must throw, the walk has to look at least six times over two folders and three files, and
// wherever it stops, the exception must close the folders still open.
TEST(FolderWalk, AnInterruptionStopsTheWalkWithEveryFolderClosed) {
    TMemoryFileServices files;
    files.BatchSize = 1;
    files.AddFolder("top");
    files.AddFolder("top/sub");
    for (const char* name : {"top/a.avi", "top/b.avi", "top/sub/c.avi"}) {
        files.AddFile(name, AviBytes("div3"));
    }
    for (int asked = 0; asked < 6; ++asked) {
        SCOPED_TRACE(asked);
        const TCountdownInterruption interruption(asked);
        EXPECT_THROW(ExpandFolders({"top"}, {.Services = files, .Interruption = &interruption}),
                     EInterrupted);
        EXPECT_EQ(files.OpenFolderCount(), 0u);
    }
}

// The run after the walk: a name that reaches another file by then is left alone, and a file
// reached twice, named and in a named folder or through two named folders, is dealt with once.
TEST(FolderWalk, TheRunDealsOnlyWithTheFilesTheWalkSawEachOnce) {
    // The walk gives six paths: top/a.avi as named, then a.avi, relinked.avi, swapped.avi and
    // sub/b.avi from top, then b.avi again from top/sub.
    TMemoryFileServices files;
    files.AddFolder("top");
    files.AddFolder("top/sub");
    files.AddFile("top/a.avi", AviBytes("div3"));
    files.AddFile("top/swapped.avi", AviBytes("div3"));
    files.AddFile("top/relinked.avi", AviBytes("div3"));
    files.AddFile("top/sub/b.avi", AviBytes("div3"));
    files.AddFile("other.avi", AviBytes("div3"));

    const auto expanded = Expand(files, {"top/a.avi", "top", "top/sub"});
    ASSERT_EQ(expanded.Selection.Paths.size(), 6u);
    // These changes fall between the walk and the run. The new swapped.avi has the same name and
    // the same bytes as the old one, so only its identity tells them apart.
    files.Remove("top/swapped.avi");
    files.AddFile("top/swapped.avi", AviBytes("div3"));
    files.Remove("top/relinked.avi");
    // Were the run to go by the name alone, it would write through this link into other.avi, which
    // the user never selected.
    files.AddSymbolicLink("top/relinked.avi", "other.avi");

    TFileDates dates;
    TBatchTally tally;
    std::vector<std::string> lines;
    TRunOptions options;
    TBatchContext context{files, options, dates, tally,
                          [&](const TFileOutcome& o) { lines.push_back(DescribeOutcome(o)); }};
    RunBatch(expanded.Selection, context);

    EXPECT_EQ(lines, (std::vector<std::string>{
                         "top/a.avi: div3 -> DIV3",
                         Native("top/a.avi") + ": same file as top/a.avi, skipped",
                         Native("top/relinked.avi") + ": changed while being processed",
                         Native("top/swapped.avi") + ": changed while being processed",
                         Native("top/sub/b.avi") + ": div3 -> DIV3",
                         "top/sub" + Native("/b.avi") + ": same file as " +
                             Native("top/sub/b.avi") + ", skipped",
                     }));
    // The two files processed are top/a.avi and top/sub/b.avi. The two changed ones count as not
    // opened, and the two repeats do not add to the tally.
    EXPECT_EQ(tally, (TBatchTally{.NewCompressedBefore = 2, .Processed = 2, .NotOpened = 2}));
    // Both files must still carry their old code, which shows that a file reported as changed was
    // not written to first.
    EXPECT_EQ(CodeIn(files.BytesOf("top/swapped.avi")), "div3");
    EXPECT_EQ(CodeIn(files.BytesOf("other.avi")), "div3");
}

// A file mounted over a name is listed with the number of the file it covers. The listing and
// the run then see different files, yet nothing changed: the file mounted is read and processed,
// and reported as the same file as its source where the walk found that too; another file
// renamed over a name is still a change.
TEST(FolderWalk, AFileMountedOverANameIsTheFileMountedNotAChange) {
    TMemoryFileServices files;
    files.AddFolder("top");
    for (const char* name : {"top/a.avi", "top/b.avi", "top/c.avi", "top/d.avi", "other.avi"}) {
        files.AddFile(name, AviBytes("div3"));
    }
    // b.avi now reaches a file that the walk does not list by itself, and c.avi one that it does
    // list, so b.avi has to be processed and c.avi reported as a repeat.
    files.MountFile("top/b.avi", "other.avi");
    files.MountFile("top/c.avi", "top/a.avi");

    const auto expanded = Expand(files, {"top"});
    ASSERT_EQ(expanded.Selection.Paths.size(), 4u);
    // Unlike the mounts, which were in place before the walk, this replacement comes after it and
    // has to count as a change.
    files.Remove("top/d.avi");
    files.AddFile("top/d.avi", AviBytes("div3"));

    std::vector<TCodeReadingKind> readings;
    for (std::size_t i = 0; i < expanded.Selection.Paths.size(); ++i) {
        // Reading a file's code goes by the walk's identity just as the run does, so both must
        // agree: the mounts b.avi and c.avi read normally, and d.avi is changed.
        readings.push_back(
            ReadHandlerCode(files, expanded.Selection.Paths[i], expanded.Selection.IdentityAt(i))
                .Kind);
    }
    using enum TCodeReadingKind;
    EXPECT_EQ(readings,
              (std::vector<TCodeReadingKind>{crHeaderRead, crHeaderRead, crHeaderRead, crChanged}));

    TFileDates dates;
    TBatchTally tally;
    std::vector<std::string> lines;
    TRunOptions options;
    TBatchContext context{files, options, dates, tally,
                          [&](const TFileOutcome& o) { lines.push_back(DescribeOutcome(o)); }};
    RunBatch(expanded.Selection, context);

    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  Native("top/a.avi") + ": div3 -> DIV3",
                  Native("top/b.avi") + ": div3 -> DIV3",
                  Native("top/c.avi") + ": same file as " + Native("top/a.avi") + ", skipped",
                  Native("top/d.avi") + ": changed while being processed",
              }));
    // The run wrote through the name top/b.avi, so the new code is found in other.avi, the mount's
    // source.
    EXPECT_EQ(CodeIn(files.BytesOf("other.avi")), "DIV3");
    EXPECT_EQ(CodeIn(files.BytesOf("top/b.avi")), "div3"); // the file covered
    EXPECT_EQ(CodeIn(files.BytesOf("top/d.avi")), "div3");
}

// Only the end of the name counts, so ".avi" alone is enough. A space after the ending rules a
// name out, and names shorter than the ending, the empty one included, must give false.
TEST(FolderWalk, AviNamesEndInDotAviInAnyCase) {
    for (const char* name : {"a.avi", "A.AVI", ".avi", "x.aVi"}) {
        EXPECT_TRUE(HasAviName(name)) << name;
    }
    for (const char* name : {"avi", "a.avi ", "a.avi.txt", "a_avi", "", "a.av"}) {
        EXPECT_FALSE(HasAviName(name)) << name;
    }
}

} // namespace
} // namespace fourmend
