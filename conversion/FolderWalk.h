// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileError.h"
#include "FileSelection.h"
#include "FileServices.h"
#include "Interruption.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fourmend {

// What kept the walk from a part of a folder.
enum class TWalkProblemKind {
    wpFolderNotOpened, // Error says why the folder could not be opened or read; the walk goes on
    wpLinkSkipped,     // a link whose name ends in ".avi": links are never followed
    wpFolderChanged,   // a folder was another one, a link or a file when opened: not entered
    wpEntryNotRead,    // Error says why an entry's kind could not be learnt
};

// One problem of the walk, with the full path of what it concerns. FilesBefore is how many files
// of the selection came before it, so that its line can stand where the walk met it.
struct TWalkProblem {
    TWalkProblemKind Kind = TWalkProblemKind::wpFolderNotOpened;
    std::string Path;
    std::optional<TFileError> Error;
    std::size_t FilesBefore = 0;
};

// What the named items stand for: the files to deal with, and what the walk could not look in.
struct TExpandedSelection {
    TFileSelection Selection;
    std::vector<TWalkProblem> Problems;
};

// Everything a folder walk works with.
struct TFolderWalkContext {
    TFileServices& Services;
    // Asked after each batch of entries (before each folder is started or taken, once folders
    // are listed side by side), only on the caller's thread; none means the walk is never
    // interrupted.
    const TInterruption* Interruption = nullptr;
    // Told how many files were found so far, after each batch of entries (after each folder,
    // once folders are listed side by side); always on the caller's thread, never fewer than
    // the time before.
    std::function<void(std::size_t filesFound)> OnFilesFound = {};
    // How many folders may be listed at once. With more than one, the walk still goes one folder
    // after another while folders list quickly, and lists several at once from the first few
    // slow ones on; what it finds, and in which order, is the same either way.
    std::size_t Jobs = 1;
};

// Whether a name is that of an AVI file: it ends in ".avi", in any case.
bool HasAviName(std::string_view name);

// The selection that the named items stand for, in their order. A named folder stands for the
// regular files below it whose names end in ".avi", at any depth: each folder's files in the
// platform's name order, then its subfolders in that order. Links and junctions met inside a
// folder are not followed. Any other name (a file, something that is not there) stays as it
// is, without an identity, for the run to report. A file found twice stays twice, so that the
// run reports the second as a duplicate. Throws EInterrupted when the interruption asks for a
// stop; nothing has been changed then.
TExpandedSelection ExpandFolders(const std::vector<std::string>& named,
                                 const TFolderWalkContext& context);

} // namespace fourmend
