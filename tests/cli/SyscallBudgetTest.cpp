// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Process.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace fourmend {
namespace {

using namespace fourmend::testing;

using TSyscallCounts = std::map<std::string, int>;

// The system calls of one command, counted by `strace -c -f`, leaving out memory management and
// the waiting of threads, which depend on the allocator and on the sanitizers' run-time rather
// than on the work per file.
TSyscallCounts CountSyscalls(const std::vector<std::string>& command) {
    TTempDir scratch;
    const std::string summary = scratch.File("summary");
    std::vector<std::string> traced = {"strace", "-f", "-c", "-o", summary};
    traced.insert(traced.end(), command.begin(), command.end());
    RunProcess(traced);

    // Memory, and the threads a run starts once for the files it works on at once (their
    // number does not grow with the files).
    const std::set<std::string> ignored = {
        "mmap",  "munmap", "brk",    "mprotect",        "madvise", "mremap",         "sched_yield",
        "futex", "clone",  "clone3", "set_robust_list", "rseq",    "rt_sigprocmask", "exit"};
    TSyscallCounts counts;
    const auto bytes = ReadFile(summary);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (words.size() < 5 || words[0].front() == '%' || words[0].front() == '-' ||
            words.back() == "total" || ignored.count(words.back()) > 0) {
            continue;
        }
        counts[words.back()] += std::stoi(words[3]);
    }
    return counts;
}

struct TBudgetCase {
    const char* Name;
    std::vector<std::string> Options;
    mode_t Mode;
    int Budget;
    // Calls a run makes once, whatever the number of files: the threads of a run of many files
    // at once may each read a setting of the system (an open, a read and a close) for their
    // memory when they start, and the first sets a signal's handling.
    int Once = 0;
};

constexpr int ThreadsStarting = 16 * 3 + 1;

TEST(SyscallBudget, EachFileCostsOnlyTheCallsTheJobNeeds) {
    if (!HasProgram("strace")) {
        GTEST_SKIP() << "strace is not installed; the test command installs it";
    }
    // An attribute query by name, one open, one query of the open file, one read and one write at
    // the offset and one close; keep-date adds one query to note the date, one call to give it
    // back through the open file and one query of the open file to see that it took. A read-only
    // file is first opened to change its attributes only and checked, its attribute taken off
    // and, from the mode the write left, put back through that handle, and closed. Many files at
    // once cost no more calls a file.
    const std::vector<TBudgetCase> cases = {
        {"plain rewrite", {"--jobs", "1"}, 0644, 6},
        {"keep date", {"--jobs", "1", "-k"}, 0644, 9},
        {"read-only", {"--jobs", "1", "-r"}, 0444, 12},
        {"read-only, keep date", {"--jobs", "1", "-r", "-k"}, 0444, 15},
        {"plain rewrite, 16 files at once", {}, 0644, 6, ThreadsStarting},
        {"read-only, keep date, 16 files at once", {"-r", "-k"}, 0444, 15, ThreadsStarting},
    };
    constexpr int Extra = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' run-time makes calls of its own for every thread it starts.
        if (c.Once > 0) {
            continue;
        }
#endif
        TTempDir dir;
        std::vector<std::string> files;
        for (int i = 0; i <= Extra; ++i) {
            files.push_back(dir.File(std::to_string(i) + ".avi"));
            WriteFile(files.back(), AviBytes("div3"));
            ASSERT_EQ(::chmod(files.back().c_str(), c.Mode), 0);
        }
        std::vector<std::string> one = {FOURMEND_CLI_PATH};
        one.insert(one.end(), c.Options.begin(), c.Options.end());
        std::vector<std::string> all = one;
        one.push_back(files.front());
        all.insert(all.end(), files.begin(), files.end());

        const TSyscallCounts single = CountSyscalls(one);
        for (const auto& file : files) {
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
            WriteFile(file, AviBytes("div3"));
            ASSERT_EQ(::chmod(file.c_str(), c.Mode), 0);
        }
        const TSyscallCounts many = CountSyscalls(all);

        int total = 0;
        TSyscallCounts added;
        std::string breakdown;
        for (const auto& [name, count] : many) {
            added[name] = count - (single.count(name) ? single.at(name) : 0);
            total += added[name];
            breakdown += " " + name + "=" + std::to_string(added[name]);
        }
        EXPECT_LE(total, c.Budget * Extra + c.Once)
            << "calls for " << Extra << " more files:" << breakdown;
        EXPECT_EQ(added["pread64"], Extra) << breakdown;
        EXPECT_EQ(added["pwrite64"], Extra) << breakdown;
        EXPECT_LE(added["lseek"] + added["read"] + added["write"], c.Once) << breakdown;
        EXPECT_EQ(CodeAt(files.back()), "DIV3");
    }
}

// A folder of `folders` folders, each holding one AVI file too short to hold a code (which --list
// opens but does not read) and `otherNames` files by other names.
std::string MakeTree(const TTempDir& dir, const std::string& name, int folders, int otherNames) {
    const std::string top = dir.File(name);
    std::filesystem::create_directory(top);
    for (int folder = 0; folder < folders; ++folder) {
        const std::string path = top + "/" + std::to_string(folder);
        std::filesystem::create_directory(path);
        WriteFile(path + "/a.avi", {'R', 'I', 'F', 'F'});
        for (int other = 0; other < otherNames; ++other) {
            WriteFile(path + "/" + std::to_string(other) + ".txt", {});
        }
    }
    return top;
}

// What the calls of the bigger command add to those of the smaller, with their breakdown.
std::pair<int, std::string> Added(const TSyscallCounts& bigger, const TSyscallCounts& smaller,
                                  TSyscallCounts& added) {
    int total = 0;
    std::string breakdown;
    for (const auto& [name, count] : bigger) {
        added[name] = count - (smaller.count(name) ? smaller.at(name) : 0);
        total += added[name];
        breakdown += " " + name + "=" + std::to_string(added[name]);
    }
    return {total, breakdown};
}

TEST(SyscallBudget, TheFolderWalkCostsOneListingCallPerBatchAndNoneForOtherNames) {
    if (!HasProgram("strace")) {
        GTEST_SKIP() << "strace is not installed; the test command installs it";
    }
    TTempDir dir;
    constexpr int Extra = 20;
    const TSyscallCounts base = CountSyscalls(
        {FOURMEND_CLI_PATH, "--jobs", "1", "-R", "--list", MakeTree(dir, "base", 1, 5)});

    // Files by other names are passed over by the listing's file type, without a call of their
    // own; as many as fit one listing buffer cost nothing at all.
    TSyscallCounts added;
    const auto [otherTotal, otherBreakdown] =
        Added(CountSyscalls({FOURMEND_CLI_PATH, "--jobs", "1", "-R", "--list",
                             MakeTree(dir, "names", 1, 200)}),
              base, added);
    EXPECT_EQ(otherTotal, 0) << "calls for 195 more files by other names:" << otherBreakdown;

    // A folder: the status query of its entry in its parent, its open, the status queries of
    // the open folder (its identity, and the directory stream's check), the stream's two fcntl
    // calls, one listing call for its entries and one that finds no more, and its close. Its AVI
    // file, the folder's first, costs the walk one status query, which shows that the listing's
    // inode numbers are the files' own; --list then makes its status query, open, query of the
    // open file and close.
    added.clear();
    const auto [folderTotal, folderBreakdown] =
        Added(CountSyscalls({FOURMEND_CLI_PATH, "--jobs", "1", "-R", "--list",
                             MakeTree(dir, "folders", 1 + Extra, 5)}),
              base, added);
    EXPECT_EQ(added["getdents64"], 2 * Extra) << folderBreakdown;
    const int statusCalls =
        added["newfstatat"] + added["fstat"] + added["stat"] + added["lstat"] + added["statx"];
    EXPECT_LE(statusCalls, (4 + 2) * Extra) << folderBreakdown;
    EXPECT_LE(folderTotal, (10 + 4) * Extra)
        << "calls for " << Extra << " more folders, each with an AVI file:" << folderBreakdown;
}

} // namespace
} // namespace fourmend
