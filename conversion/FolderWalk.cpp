// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FolderWalk.h"

#include "FileGuards.h"
#include "SlowInARow.h"
#include "WorkInOrder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <utility>

namespace fourmend {

namespace {

constexpr char Separator = static_cast<char>(std::filesystem::path::preferred_separator);

// Whether a name joins `folder` as it is: after a separator, and on Windows after a drive name
// alone ("D:"), which stands for that drive's current folder.
bool EndsWithSeparator(std::string_view path) {
    const bool driveAlone = Separator == '\\' && path.size() == 2 && path[1] == ':';
    return !path.empty() && (path.back() == Separator || path.back() == '/' || driveAlone);
}

std::string ChildPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!EndsWithSeparator(folder)) {
        path += Separator;
    }
    path += name;
    return path;
}

// An entry the walk keeps: an AVI file or a folder to go into.
struct TKeptEntry {
    std::string Name;
    TFileIdentity Identity;
};

// A problem met in a folder's listing, before the listing has its place among the files found.
struct TListingProblem {
    TWalkProblemKind Kind = TWalkProblemKind::wpFolderNotOpened;
    std::string Path;
    std::optional<TFileError> Error;
};

// What one folder's listing gave: the folder opened and read to its end, or what kept the walk
// from it. A listing calls the file services only, so that it can be made on another thread.
struct TFolderListing {
    std::string Path;
    // Whether the folder was reached; its entries are read up to the first read that failed.
    bool Reached = false;
    TFileIdentity Identity;
    // Open while subfolders are to be opened relative to it; closed at once without subfolders.
    std::optional<TOpenFolder> Folder;
    // The AVI files and the subfolders, each in name order.
    std::vector<TKeptEntry> Files;
    std::vector<TKeptEntry> Subfolders;
    // In the order met.
    std::vector<TListingProblem> Problems;
};

// Asked after each batch of entries that a listing read; says whether to read on.
using TAfterBatch = std::function<bool(const TFolderListing& soFar)>;

void SortByName(const TFileServices& services, std::vector<TKeptEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        const int order = services.CompareNames(a.Name, b.Name);
        // Names that the platform sorts alike still get one order, the same every time.
        return order != 0 ? order < 0 : a.Name < b.Name;
    });
}

void Keep(TFolderListing& listing, TFolderEntry& entry) {
    using enum TFolderEntryKind;
    switch (entry.Kind) {
    case fkRegularFile:
        if (HasAviName(entry.Name)) {
            listing.Files.push_back({std::move(entry.Name), entry.Identity});
        }
        break;
    case fkFolder:
        listing.Subfolders.push_back({std::move(entry.Name), entry.Identity});
        break;
    case fkLink:
        if (HasAviName(entry.Name)) {
            listing.Problems.push_back(
                {TWalkProblemKind::wpLinkSkipped, ChildPath(listing.Path, entry.Name)});
        }
        break;
    case fkUnreadable:
        listing.Problems.push_back({TWalkProblemKind::wpEntryNotRead,
                                    ChildPath(listing.Path, entry.Name), std::move(entry.Error)});
        break;
    case fkOther:
        break;
    }
}

// Reads the open folder of `listing` to its end, or until `afterBatch` says to stop, and sorts
// what it kept. The folder is closed at once when no subfolder is to be opened relative to it.
void ReadEntries(TFileServices& services, TFolderListing& listing, TFolderBatch& batch,
                 const TAfterBatch& afterBatch) {
    for (batch.End = false; !batch.End;) {
        batch.Entries.clear();
        if (auto error = services.ReadFolder(listing.Folder->Get(), HasAviName, batch)) {
            listing.Problems.push_back(
                {TWalkProblemKind::wpFolderNotOpened, listing.Path, std::move(error)});
            break;
        }
        for (TFolderEntry& entry : batch.Entries) {
            Keep(listing, entry);
        }
        if (!afterBatch(listing)) {
            return;
        }
    }
    SortByName(services, listing.Files);
    SortByName(services, listing.Subfolders);
    if (listing.Subfolders.empty()) {
        listing.Folder.reset();
    }
}

// Lists a folder the user named, opened by its name.
TFolderListing ListNamedFolder(TFileServices& services, const std::string& named,
                               TFolderBatch& batch, const TAfterBatch& afterBatch) {
    TFolderListing listing{.Path = named};
    const auto top = services.OpenFolder(named);
    if (!top) {
        listing.Problems.push_back({TWalkProblemKind::wpFolderNotOpened, named, top.Error()});
        return listing;
    }
    listing.Reached = true;
    listing.Identity = top->Identity;
    listing.Folder.emplace(services, top->Handle);
    ReadEntries(services, listing, batch, afterBatch);
    return listing;
}

// Lists a subfolder that the listing of `parent` gave, opened relative to it and never through a
// link; a folder found in another's place is not listed.
TFolderListing ListSubfolder(TFileServices& services, TFolderHandle parent,
                             const std::string& parentPath, const TKeptEntry& subfolder,
                             TFolderBatch& batch, const TAfterBatch& afterBatch) {
    TFolderListing listing{.Path = ChildPath(parentPath, subfolder.Name)};
    const auto opened = services.OpenChildFolder(parent, subfolder.Name);
    if (!opened) {
        listing.Problems.push_back(
            {TWalkProblemKind::wpFolderNotOpened, listing.Path, opened.Error()});
        return listing;
    }
    // A link or a file in the listed folder's place, or another folder.
    if (!*opened) {
        listing.Problems.push_back({TWalkProblemKind::wpFolderChanged, listing.Path});
        return listing;
    }
    const TOpenedFolder& reached = **opened;
    TOpenFolder folder(services, reached.Handle);
    if (reached.Identity != subfolder.Identity) {
        listing.Problems.push_back({TWalkProblemKind::wpFolderChanged, listing.Path});
        return listing;
    }
    listing.Reached = true;
    listing.Identity = reached.Identity;
    listing.Folder.emplace(std::move(folder));
    ReadEntries(services, listing, batch, afterBatch);
    return listing;
}

// A subfolder's listing, made ahead of its turn when folders are listed side by side.
struct TListingAhead {
    // Not listed: it is a folder the walk is inside already, as a bind mount can make it.
    bool OnTheWayDown = false;
    // Once done; none after a stop.
    std::unique_ptr<TFolderListing> Listing;
};

// A folder on the way down from a named one: open, so that its subfolders are opened relative to
// it, with the subfolders still to go into.
struct TLevel {
    TOpenFolder Folder;
    std::string Path;
    TFileIdentity Identity;
    std::vector<TKeptEntry> Subfolders = {};
    std::size_t NextSubfolder = 0;
    // Side by side: one for each subfolder, and the first one not yet started (or passed).
    std::vector<TListingAhead> Ahead = {};
    std::size_t NextToStart = 0;
};

using TClock = std::chrono::steady_clock;

class TFolderWalker {
public:
    explicit TFolderWalker(const TFolderWalkContext& context) : Context(context) {}

    void Add(const std::string& named) {
        StopIfInterrupted();
        const auto attributes = Context.Services.GetAttributes(named);
        if (attributes && attributes->Folder) {
            Walk(named);
        } else {
            Result.Selection.Paths.push_back(named);
            Result.Selection.Identities.emplace_back();
        }
    }

    TExpandedSelection Take() { return std::move(Result); }

private:
    void StopIfInterrupted() const {
        if (Context.Interruption) {
            if (const auto signal = Context.Interruption->Requested()) {
                throw EInterrupted(*signal);
            }
        }
    }

    // On the caller's thread, one folder after another: asks whether to stop and tells how many
    // files were found after each batch, as the files of the folder at hand will follow the
    // ones found so far.
    bool AfterBatchHere(const TFolderListing& soFar) {
        const auto started = TClock::now();
        StopIfInterrupted();
        if (Context.OnFilesFound) {
            Context.OnFilesFound(Result.Selection.Paths.size() + soFar.Files.size());
        }
        TimeTold += TClock::now() - started;
        return true;
    }

    // Lists on the caller's thread; from the first few slow folders in a row on, the walk lists
    // side by side when it may.
    template <typename TList> TFolderListing ListHere(TList&& list) {
        const auto started = TClock::now();
        TimeTold = {};
        TFolderListing listing =
            list([this](const TFolderListing& soFar) { return AfterBatchHere(soFar); });
        const auto took = TClock::now() - started - TimeTold;
        if (Context.Jobs > 1 && !SlowFolders.StayOneAfterAnother(took)) {
            SideBySide = true;
        }
        return listing;
    }

    // The listing's problems, files and, when subfolders are to be gone into, its level join the
    // walk in its place.
    void Join(TFolderListing&& listing) {
        for (TListingProblem& problem : listing.Problems) {
            Result.Problems.push_back(TWalkProblem{.Kind = problem.Kind,
                                                   .Path = std::move(problem.Path),
                                                   .Error = std::move(problem.Error),
                                                   .FilesBefore = Result.Selection.Paths.size()});
        }
        for (TKeptEntry& file : listing.Files) {
            Result.Selection.Paths.push_back(ChildPath(listing.Path, file.Name));
            Result.Selection.Identities.emplace_back(file.Identity);
        }
        if (listing.Folder) {
            Levels.push_back(TLevel{.Folder = std::move(*listing.Folder),
                                    .Path = std::move(listing.Path),
                                    .Identity = listing.Identity,
                                    .Subfolders = std::move(listing.Subfolders)});
        }
    }

    // Whether the folder is one the walk is inside already, among the first `levels` folders on
    // the way down, as a bind mount can make it.
    bool IsOnTheWayDown(const TFileIdentity& identity, std::size_t levels) const {
        return std::any_of(Levels.begin(), Levels.begin() + static_cast<std::ptrdiff_t>(levels),
                           [&](const TLevel& level) { return level.Identity == identity; });
    }

    // Goes down from the named folder, depth first, holding open only the folders on the way.
    void Walk(const std::string& named) {
        Join(ListHere([&](const TAfterBatch& afterBatch) {
            return ListNamedFolder(Context.Services, named, Batch, afterBatch);
        }));
        while (!Levels.empty()) {
            if (SideBySide) {
                WalkSideBySide();
                return;
            }
            TLevel& level = Levels.back();
            if (level.NextSubfolder == level.Subfolders.size()) {
                Levels.pop_back();
                continue;
            }
            const TKeptEntry& subfolder = level.Subfolders[level.NextSubfolder++];
            StopIfInterrupted();
            if (IsOnTheWayDown(subfolder.Identity, Levels.size())) {
                continue;
            }
            // Joining may add a level: whatever refers into the levels is not used past it.
            Join(ListHere([&](const TAfterBatch& afterBatch) {
                return ListSubfolder(Context.Services, level.Folder.Get(), level.Path, subfolder,
                                     Batch, afterBatch);
            }));
        }
    }

    // The next subfolder to start in the order the walk will need it: the deepest level's first,
    // as a level's subfolders come before those of the levels above it. Only the one next in
    // turn when `aheadToo` is false. Subfolders on the way down are passed, not listed.
    std::pair<TLevel*, std::size_t> NextToStart(bool aheadToo) {
        for (std::size_t depth = Levels.size(); depth-- > 0;) {
            TLevel& level = Levels[depth];
            level.NextToStart = std::max(level.NextToStart, level.NextSubfolder);
            while (level.NextToStart < level.Subfolders.size()) {
                const std::size_t index = level.NextToStart;
                if (!aheadToo && (depth + 1 != Levels.size() || index != level.NextSubfolder)) {
                    return {nullptr, 0};
                }
                if (IsOnTheWayDown(level.Subfolders[index].Identity, depth + 1)) {
                    level.Ahead[index].OnTheWayDown = true;
                    ++level.NextToStart;
                    continue;
                }
                return {&level, index};
            }
        }
        return {nullptr, 0};
    }

    // Goes on down from the folders on the way down, depth first, with up to Jobs folders listed
    // at once on other threads. Subfolders are started ahead of their turn, in the order they
    // will be needed, as soon as the listing of their folder is taken; this thread takes each
    // listing in its turn, so that files, problems and progress come as one after another, and
    // alone asks whether to stop. Handles: besides the folders on the way down, each listing
    // started and not yet taken in its turn holds one folder open, and at most 2 × Jobs of them
    // are held at once, one more for the folder next in turn: at most 2 × Jobs + 1 in all.
    void WalkSideBySide() {
        const std::size_t jobs = Context.Jobs;
        const std::size_t mostAhead = 2 * jobs;
        TFileServices& services = Context.Services;
        for (TLevel& level : Levels) {
            level.Ahead.resize(level.Subfolders.size());
        }
        std::atomic<bool> stopping = false;
        // Where each place's listing goes; levels stay where they are in the deque, and a level
        // is left only once all its subfolders' listings are taken.
        std::vector<TListingAhead*> destinations;
        std::size_t held = 0;
        std::optional<int> interruption;
        TWorkInOrder<std::unique_ptr<TFolderListing>> work(jobs);
        // However this thread leaves, the folders being listed stop at their next batch and those
        // not yet begun are not listed, before `work` lets them end.
        struct TStopOnLeaving {
            std::atomic<bool>& Stopping;
            ~TStopOnLeaving() { Stopping = true; }
        } stopOnLeaving{stopping};
        const auto asksToStop = [&] {
            if (Context.Interruption) {
                interruption = Context.Interruption->Requested();
            }
            return interruption.has_value();
        };

        while (!Levels.empty()) {
            while (auto done = work.TakeAnyReady()) {
                destinations[done->first]->Listing = std::move(done->second);
            }
            TLevel& level = Levels.back();
            if (level.NextSubfolder == level.Subfolders.size()) {
                Levels.pop_back();
                continue;
            }
            TListingAhead& next = level.Ahead[level.NextSubfolder];
            if (next.OnTheWayDown) {
                ++level.NextSubfolder;
                continue;
            }
            if (next.Listing) {
                if (asksToStop()) {
                    break;
                }
                ++level.NextSubfolder;
                --held;
                const std::unique_ptr<TFolderListing> listing = std::move(next.Listing);
                Join(std::move(*listing));
                if (Levels.back().Ahead.size() != Levels.back().Subfolders.size()) {
                    Levels.back().Ahead.resize(Levels.back().Subfolders.size());
                }
                if (listing->Reached && Context.OnFilesFound) {
                    Context.OnFilesFound(Result.Selection.Paths.size());
                }
                continue;
            }
            const auto [toStart, index] =
                work.CanStart() ? NextToStart(held < mostAhead) : std::pair<TLevel*, std::size_t>{};
            if (toStart) {
                if (asksToStop()) {
                    break;
                }
                TListingAhead& ahead = toStart->Ahead[index];
                ++toStart->NextToStart;
                ++held;
                work.Start([&services, &stopping, parent = toStart->Folder.Get(),
                            parentPath = toStart->Path, subfolder = toStart->Subfolders[index]] {
                    if (stopping) {
                        return std::unique_ptr<TFolderListing>();
                    }
                    TFolderBatch batch;
                    return std::make_unique<TFolderListing>(
                        ListSubfolder(services, parent, parentPath, subfolder, batch,
                                      [&](const TFolderListing&) { return !stopping; }));
                });
                destinations.push_back(&ahead);
                continue;
            }
            // Room for a start is worth waiting for only while something is left to start.
            work.WaitAny(/*forRoom=*/NextToStart(held < mostAhead).first != nullptr);
        }
        if (interruption) {
            throw EInterrupted(*interruption);
        }
    }

    const TFolderWalkContext& Context;
    TExpandedSelection Result;
    TFolderBatch Batch;
    // A deque, so that a level stays where it is while levels below it come and go.
    std::deque<TLevel> Levels;
    TSlowInARow SlowFolders;
    bool SideBySide = false;
    // How long the listing at hand spent telling of the files found, not counted as its own.
    TClock::duration TimeTold{};
};

} // namespace

bool HasAviName(std::string_view name) {
    constexpr std::string_view extension = ".avi";
    if (name.size() < extension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

TExpandedSelection ExpandFolders(const std::vector<std::string>& named,
                                 const TFolderWalkContext& context) {
    TFolderWalker walker(context);
    for (const std::string& item : named) {
        walker.Add(item);
    }
    return walker.Take();
}

} // namespace fourmend
