// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FolderWalk.h"

#include "FileGuards.h"

#include <algorithm>
#include <filesystem>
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

// A folder on the way down from a named one: open, so that its subfolders are opened relative to
// it, with the subfolders still to go into.
struct TLevel {
    TOpenFolder Folder;
    std::string Path;
    TFileIdentity Identity;
    std::vector<TKeptEntry> Subfolders = {};
    std::size_t NextSubfolder = 0;
};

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

    void Note(TWalkProblemKind kind, std::string path, std::optional<TFileError> error = {}) {
        Result.Problems.push_back(TWalkProblem{.Kind = kind,
                                               .Path = std::move(path),
                                               .Error = std::move(error),
                                               .FilesBefore = Result.Selection.Paths.size()});
    }

    void SortByName(std::vector<TKeptEntry>& entries) const {
        const TFileServices& services = Context.Services;
        std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
            const int order = services.CompareNames(a.Name, b.Name);
            // Names that the platform sorts alike still get one order, the same every time.
            return order != 0 ? order < 0 : a.Name < b.Name;
        });
    }

    // Reads the folder of `level` to its end: its AVI files join the selection in name order,
    // its subfolders are noted in name order for the walk to go into.
    void List(TLevel& level) {
        std::vector<TKeptEntry> files;
        for (Batch.End = false; !Batch.End;) {
            Batch.Entries.clear();
            if (auto error = Context.Services.ReadFolder(level.Folder.Get(), HasAviName, Batch)) {
                Note(TWalkProblemKind::wpFolderNotOpened, level.Path, std::move(error));
                break;
            }
            for (TFolderEntry& entry : Batch.Entries) {
                Keep(level, entry, files);
            }
            StopIfInterrupted();
            if (Context.OnFilesFound) {
                Context.OnFilesFound(Result.Selection.Paths.size() + files.size());
            }
        }
        SortByName(files);
        for (TKeptEntry& file : files) {
            Result.Selection.Paths.push_back(ChildPath(level.Path, file.Name));
            Result.Selection.Identities.emplace_back(file.Identity);
        }
        SortByName(level.Subfolders);
    }

    void Keep(TLevel& level, TFolderEntry& entry, std::vector<TKeptEntry>& files) {
        using enum TFolderEntryKind;
        switch (entry.Kind) {
        case fkRegularFile:
            if (HasAviName(entry.Name)) {
                files.push_back({std::move(entry.Name), entry.Identity});
            }
            break;
        case fkFolder:
            level.Subfolders.push_back({std::move(entry.Name), entry.Identity});
            break;
        case fkLink:
            if (HasAviName(entry.Name)) {
                Note(TWalkProblemKind::wpLinkSkipped, ChildPath(level.Path, entry.Name));
            }
            break;
        case fkUnreadable:
            Note(TWalkProblemKind::wpEntryNotRead, ChildPath(level.Path, entry.Name),
                 std::move(entry.Error));
            break;
        case fkOther:
            break;
        }
    }

    // Whether the folder is one the walk is inside already, as a bind mount can make it.
    bool IsOnTheWayDown(const TFileIdentity& identity) const {
        return std::any_of(Levels.begin(), Levels.end(),
                           [&](const TLevel& level) { return level.Identity == identity; });
    }

    // Goes down from the named folder, depth first, holding open only the folders on the way.
    void Walk(const std::string& named) {
        TFileServices& services = Context.Services;
        const auto top = services.OpenFolder(named);
        if (!top) {
            Note(TWalkProblemKind::wpFolderNotOpened, named, top.Error());
            return;
        }
        Levels.push_back(TLevel{.Folder = TOpenFolder(services, top->Handle),
                                .Path = named,
                                .Identity = top->Identity});
        List(Levels.back());
        while (!Levels.empty()) {
            TLevel& level = Levels.back();
            if (level.NextSubfolder == level.Subfolders.size()) {
                Levels.pop_back();
                continue;
            }
            const TKeptEntry& subfolder = level.Subfolders[level.NextSubfolder++];
            StopIfInterrupted();
            if (IsOnTheWayDown(subfolder.Identity)) {
                continue;
            }
            std::string path = ChildPath(level.Path, subfolder.Name);
            const auto opened = services.OpenChildFolder(level.Folder.Get(), subfolder.Name);
            if (!opened) {
                Note(TWalkProblemKind::wpFolderNotOpened, std::move(path), opened.Error());
                continue;
            }
            // A link or a file in the listed folder's place, or another folder.
            if (!*opened) {
                Note(TWalkProblemKind::wpFolderChanged, std::move(path));
                continue;
            }
            const TOpenedFolder& reached = **opened;
            TOpenFolder folder(services, reached.Handle);
            if (reached.Identity != subfolder.Identity) {
                Note(TWalkProblemKind::wpFolderChanged, std::move(path));
                continue;
            }
            // Whatever refers into the levels is not used past this point, as the vector may move.
            Levels.push_back(TLevel{.Folder = std::move(folder),
                                    .Path = std::move(path),
                                    .Identity = reached.Identity});
            List(Levels.back());
        }
    }

    const TFolderWalkContext& Context;
    TExpandedSelection Result;
    TFolderBatch Batch;
    std::vector<TLevel> Levels;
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
