// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BatchRun.h"

#include "FileGuards.h"
#include "FilesMetInOrder.h"
#include "OpenFileHeader.h"
#include "OutcomeCount.h"
#include "SlowInARow.h"
#include "WalkedFile.h"
#include "WorkInOrder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace fourmend {

namespace {

// Whether the name, not the file, kept the run from dealing with the file: it could not be opened
// through this name (a read-only mount of a writable folder, say), or the name reached another
// file when opened.
bool NameFailed(const TFileOutcome& outcome) {
    return outcome.Kind == TFileOutcomeKind::foNotOpened ||
           outcome.Kind == TFileOutcomeKind::foChanged;
}

void ThrowIfFailed(TFileStatus status) {
    if (status) {
        throw EInOutError(std::move(*status));
    }
}

void StopIfInterrupted(const TBatchContext& context) {
    if (context.Interruption) {
        if (const auto signal = context.Interruption->Requested()) {
            throw EInterrupted(*signal);
        }
    }
}

// Writes the new code at `offset`, where the code was found. A write that fails may have moved
// some of its bytes; the code found is then written back, as far as the file still takes writes,
// so that the file never keeps a mix of the two codes.
void WriteCode(TFileServices& services, const TOpenFile& file, std::uint64_t offset,
               const THandlerCode& codeFound, const THandlerCode& codeToWrite) {
    if (auto error = services.WriteAt(file.Get(), offset, codeToWrite)) {
        (void)services.WriteAt(file.Get(), offset, codeFound);
        throw EInOutError(std::move(*error));
    }
}

// Reads the code of the open file and rewrites it where due, noting in the outcome what it found
// and wrote. `written` says whether a write was tried, so that the file's date is to be given
// back, also when the write failed.
void ConvertOpenFile(const TBatchContext& context, const TOpenFile& file, std::uint64_t size,
                     TFileOutcome& outcome, bool& written) {
    outcome.Size = size;
    const auto header = ReadOpenFileHeader(context.Services, file.Get(), size);
    if (!header) {
        throw EInOutError(header.Error());
    }
    outcome.Header = header->Verdict;
    if (header->Verdict != THeaderVerdict::hvCode) {
        outcome.Kind = TFileOutcomeKind::foNoCode;
        return;
    }
    const THandlerCode codeFound = header->Code;
    outcome.CodeFound = codeFound;
    outcome.CodeOffset = header->CodeOffset;
    outcome.Format = header->Format;

    switch (ClassifyCode(context.Options.Mode, codeFound)) {
    case TCodeVerdict::cvAlreadyRight:
        outcome.Kind = TFileOutcomeKind::foAlreadyRight;
        return;
    case TCodeVerdict::cvNotValid:
        outcome.Kind = TFileOutcomeKind::foNotValid;
        return;
    case TCodeVerdict::cvToRewrite:
        break;
    }
    const THandlerCode codeToWrite = TargetCode(context.Options.Mode);
    written = true;
    WriteCode(context.Services, file, header->CodeOffset, codeFound, codeToWrite);
    outcome.Kind = TFileOutcomeKind::foRewritten;
    outcome.CodeWritten = codeToWrite;
}

// What the open file says of itself; a failed query stops the run as a failed read would.
TFileInfo InfoOf(TFileServices& services, const TOpenFile& file) {
    auto info = services.GetInfo(file.Get());
    if (!info) {
        throw EInOutError(info.Error());
    }
    return *info;
}

// Whether the open file is the regular file that was looked at. Without an identity from the
// look, only the kind of file can be checked.
bool IsFileLookedAt(const TFileInfo& opened, const TFileAttributes& lookedAt) {
    return opened.Attributes.RegularFile &&
           (!lookedAt.Identity || opened.Attributes.Identity == lookedAt.Identity);
}

void NoteStop(TFileOutcome& outcome, const EInOutError& error) {
    outcome.Kind = TFileOutcomeKind::foStopped;
    outcome.Error = error.Error;
}

void NoteNotOpened(TFileOutcome& outcome, TFileOutcomeKind kind, TFileStatus error = {}) {
    outcome.Kind = kind;
    outcome.Error = std::move(error);
}

// Opens the file that was looked at with `access` and hands it, with what it says of itself, to
// `work`, while it is that regular file and read-only as `readOnly` says; a name that now reaches
// another file, or a file whose read-only attribute changed, is left alone. An error that stops
// the run is noted in the outcome once the file is closed.
template <typename TWork>
void WorkOnFileLookedAt(const std::string& path, TOpenAccess access, bool readOnly,
                        const TFileAttributes& lookedAt, const TBatchContext& context,
                        TFileOutcome& outcome, TWork&& work) {
    TFileServices& services = context.Services;
    const auto handle = services.Open(path, access);
    if (!handle) {
        NoteNotOpened(outcome, TFileOutcomeKind::foNotOpened, handle.Error());
        return;
    }
    try {
        TOpenFile file(services, *handle);
        const TFileInfo info = InfoOf(services, file);
        if (!IsFileLookedAt(info, lookedAt) || info.Attributes.ReadOnly != readOnly) {
            NoteNotOpened(outcome, TFileOutcomeKind::foChanged);
            return;
        }
        work(file, info);
    } catch (const EInOutError& error) {
        NoteStop(outcome, error);
    }
}

// Converts the file opened for writing, gives it back its noted date through the same handle and
// closes it. A file that a write was tried on gets its date back also when an error stops the run.
void ConvertWritableFile(const TBatchContext& context, std::size_t index, TOpenFile& file,
                         const TFileInfo& info, TFileOutcome& outcome) {
    std::optional<EInOutError> stop;
    bool written = false;
    try {
        ConvertOpenFile(context, file, info.Size, outcome, written);
    } catch (const EInOutError& error) {
        stop = error;
    }
    if (written && context.Options.KeepFileDate) {
        const TDateRestore restored =
            context.FileDates.RestoreDate(context.Services, file.Get(), info, index);
        outcome.DateError = restored.Error;
        outcome.DateRounding = restored.Rounding;
    }
    if (stop) {
        throw *stop;
    }
    ThrowIfFailed(file.Close());
}

// Opens the file that was looked at for writing and converts it.
void ProcessWritableFile(const std::string& path, std::size_t index,
                         const TFileAttributes& lookedAt, const TBatchContext& context,
                         TFileOutcome& outcome) {
    WorkOnFileLookedAt(path, TOpenAccess::oaReadWrite, /*readOnly=*/false, lookedAt, context,
                       outcome, [&](TOpenFile& file, const TFileInfo& info) {
                           ConvertWritableFile(context, index, file, info, outcome);
                       });
}

// Takes the read-only attribute off the file that was looked at, through a handle that may
// change attributes only, converts the file through a second handle that must reach the same
// file, and puts the attribute back through the first.
void ProcessReadOnlyFile(const std::string& path, std::size_t index,
                         const TFileAttributes& lookedAt, const TBatchContext& context,
                         TFileOutcome& outcome) {
    const auto convertWithReadOnlyOff = [&](const TOpenFile& file, const TFileInfo& info) {
        TReadOnlyGuard readOnly(context.Services, file.Get(), info.Attributes);
        if (!readOnly.Cleared()) {
            outcome.Kind = TFileOutcomeKind::foReadOnlySkipped;
            outcome.Error = readOnly.ClearError();
            return;
        }
        ProcessWritableFile(path, index, info.Attributes, context, outcome);
        // After the date, which goes back while the file is still writable.
        outcome.AttributeError = readOnly.Restore();
    };
    WorkOnFileLookedAt(path, TOpenAccess::oaReadAndAttributes, /*readOnly=*/true, lookedAt, context,
                       outcome, convertWithReadOnlyOff);
}

// Deals with the file at `index` of the selection and says in `outcome` what was done with it,
// a stop included. Returns the file the name dealt with, if it did.
std::optional<TFileIdentity> ProcessFile(const std::vector<std::string>& selection,
                                         std::size_t index,
                                         const std::optional<TFileIdentity>& walkSaw,
                                         const TBatchContext& context, TFilesMetInOrder& filesMet,
                                         TFileOutcome& outcome) {
    const std::string& path = selection[index];
    const auto queried = context.Services.GetAttributes(path);
    if (!queried) {
        NoteNotOpened(outcome, TFileOutcomeKind::foNotOpened, queried.Error());
        return std::nullopt;
    }
    TFileAttributes attributes = *queried;
    // A name the walk found is dealt with only while it reaches the regular file the walk saw;
    // the file opened below is then checked to be that file.
    if (walkSaw && !StillReachesFileWalkSaw(attributes, *walkSaw)) {
        NoteNotOpened(outcome, TFileOutcomeKind::foChanged);
        return std::nullopt;
    }
    // A directory, pipe, socket or device is never worked on, so nothing about it changes.
    if (!attributes.RegularFile) {
        NoteNotOpened(outcome, TFileOutcomeKind::foNotRegularFile);
        outcome.Folder = attributes.Folder;
        return std::nullopt;
    }
    if (attributes.Identity) {
        if (const auto earlier = filesMet.Meet(*attributes.Identity, index)) {
            if (earlier->DealtWith) {
                outcome.Kind = TFileOutcomeKind::foDuplicate;
                outcome.SameFileAs = selection[earlier->Index];
                return std::nullopt;
            }
            // Only names that could not open it met it before: this one tries in their stead.
            outcome.RetriesEarlierName = true;
        }
    } else {
        filesMet.Pass(index);
    }
    if (!attributes.ReadOnly) {
        ProcessWritableFile(path, index, attributes, context, outcome);
    } else if (context.Options.ProcessReadOnly) {
        ProcessReadOnlyFile(path, index, attributes, context, outcome);
    } else {
        outcome.Kind = TFileOutcomeKind::foReadOnlySkipped;
    }
    // A name that could not open the file leaves the next name of it free to try.
    if (NameFailed(outcome)) {
        return std::nullopt;
    }
    return attributes.Identity;
}

// Deals with the file at `index`, and is done with its name whatever happens, so that no later
// name of the run waits for it in vain.
TFileOutcome DealWithFile(const std::vector<std::string>& selection, const TFileSelection* walked,
                          std::size_t index, const TBatchContext& context,
                          TFilesMetInOrder& filesMet) {
    TFileOutcome outcome{.Index = index, .Path = selection[index]};
    std::optional<TFileIdentity> dealtWith;
    try {
        const auto walkSaw = walked ? walked->IdentityAt(index) : std::nullopt;
        dealtWith = ProcessFile(selection, index, walkSaw, context, filesMet, outcome);
    } catch (...) {
        filesMet.Done(index, std::nullopt);
        throw;
    }
    filesMet.Done(index, dealtWith);
    return outcome;
}

} // namespace

namespace {

// Counts the file's outcome and tells whoever follows the run of it.
void TellOutcome(const TFileOutcome& outcome, TBatchContext& context) {
    CountOutcome(context.Options.Mode, outcome, context.Tally, context.RestoreFailures);
    if (context.OnOutcome) {
        context.OnOutcome(outcome);
    }
}

// Deals with the files from `index` on, one after another, each call of the run in the order the
// selection gives, while `goOn` says so after each file. Returns the place of the first file
// not dealt with.
using TGoOn = std::function<bool(std::chrono::steady_clock::duration took)>;
std::size_t RunOneAfterAnother(const std::vector<std::string>& selection,
                               const TFileSelection* walked, TBatchContext& context,
                               TFilesMetInOrder& filesMet, std::size_t index, const TGoOn& goOn) {
    for (; index < selection.size(); ++index) {
        StopIfInterrupted(context);
        if (context.OnFileStarting) {
            context.OnFileStarting(index);
        }
        const auto started = std::chrono::steady_clock::now();
        const TFileOutcome outcome = DealWithFile(selection, walked, index, context, filesMet);
        const auto took = std::chrono::steady_clock::now() - started;
        TellOutcome(outcome, context);
        if (outcome.Kind == TFileOutcomeKind::foStopped) {
            throw EInOutError(*outcome.Error);
        }
        if (goOn && !goOn(took)) {
            return index + 1;
        }
    }
    return index;
}

// The files from `first` on, up to `jobs` at once. The files are started, counted and told of in
// the order of the selection, on the caller's thread, which alone asks whether to stop. A stop,
// asked for or by an error, starts no more files; those started are finished and told of, in
// order, before the run stops.
void RunSideBySide(const std::vector<std::string>& selection, const TFileSelection* walked,
                   TBatchContext& context, TFilesMetInOrder& filesMet, std::size_t first,
                   std::size_t jobs) {
    const std::size_t count = selection.size();
    TWorkInOrder<TFileOutcome> work(std::min(jobs, count - first), [&](std::size_t place) {
        return DealWithFile(selection, walked, first + place, context, filesMet);
    });
    std::size_t started = first;
    std::size_t told = first;
    std::optional<int> interruption;
    std::optional<EInOutError> stop;
    for (;;) {
        while (const auto outcome = work.TakeReady()) {
            ++told;
            TellOutcome(*outcome, context);
            if (outcome->Kind == TFileOutcomeKind::foStopped && !stop) {
                stop.emplace(*outcome->Error);
            }
        }
        const bool moreToStart = !interruption && !stop && started < count;
        if (moreToStart && work.CanStart()) {
            if (context.Interruption) {
                interruption = context.Interruption->Requested();
                if (interruption) {
                    continue;
                }
            }
            if (context.OnFileStarting) {
                context.OnFileStarting(started);
            }
            work.Start();
            ++started;
            continue;
        }
        if (told == started && !moreToStart) {
            break;
        }
        work.Wait(moreToStart);
    }
    if (stop) {
        throw *stop;
    }
    if (interruption) {
        throw EInterrupted(*interruption);
    }
}

// With room for several files at once, the run goes one file after another for as long as the
// files answer quickly, and works on several at once from the first few slow files in a row on.
void RunSelection(const std::vector<std::string>& selection, const TFileSelection* walked,
                  TBatchContext& context) {
    TFilesMetInOrder filesMet(selection.size());
    const std::size_t jobs = context.Options.Jobs;
    TSlowInARow slowFiles;
    const auto whileQuick = [&](std::chrono::steady_clock::duration took) {
        return slowFiles.StayOneAfterAnother(took);
    };
    const std::size_t next = RunOneAfterAnother(selection, walked, context, filesMet, 0,
                                                jobs > 1 ? TGoOn(whileQuick) : nullptr);
    if (next < selection.size()) {
        RunSideBySide(selection, walked, context, filesMet, next, jobs);
    }
    StopIfInterrupted(context);
}

} // namespace

void RunBatch(const std::vector<std::string>& selection, TBatchContext& context) {
    RunSelection(selection, nullptr, context);
}

void RunBatch(const TFileSelection& selection, TBatchContext& context) {
    RunSelection(selection.Paths, &selection, context);
}

} // namespace fourmend
