// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BatchRun.h"

#include "FileGuards.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

namespace fourmend {

namespace {

struct TIdentityHash {
    std::size_t operator()(const TFileIdentity& identity) const noexcept {
        return std::hash<std::uint64_t>{}(identity.Index ^ (identity.Device * 0x9E3779B97F4A7C15));
    }
};

// A file met in a run, under the name at `Index` of the selection. A file is dealt with once a
// name of it was processed or failed for a reason of the file itself; until then it was only
// met under names that could not open it (`Index` is the first of them), and the next name of it
// is free to try.
struct TMetFile {
    std::size_t Index = 0;
    bool DealtWith = false;
};

// The files met in a run: a hash table rather than a tree, and positions rather than copies of
// names, as a run over a whole collection notes every file.
using TFirstMet = std::unordered_map<TFileIdentity, TMetFile, TIdentityHash>;

// Whether the name, not the file, kept the run from dealing with the file: it could not be opened
// through this name (a read-only mount of a writable folder, say), or the name reached another
// file when opened.
bool NameFailed(const TFileOutcome& outcome) {
    return outcome.Kind == TFileOutcomeKind::foNotOpened ||
           outcome.Kind == TFileOutcomeKind::foChanged;
}

void ThrowIfFailed(const TFileStatus& status) {
    if (status) {
        throw EInOutError(*status);
    }
}

void StopIfInterrupted(const TBatchContext& context) {
    if (context.Interruption) {
        if (const auto signal = context.Interruption->Requested()) {
            throw EInterrupted(*signal);
        }
    }
}

// Writes the new code. A write that fails may have moved some of its bytes; the code found is
// then written back, as far as the file still takes writes, so that the file never keeps a mix
// of the two codes.
void WriteCode(TFileServices& services, const TOpenFile& file, const THandlerCode& codeFound,
               const THandlerCode& codeToWrite) {
    if (const auto error = services.WriteAt(file.Get(), HandlerCodeOffset, codeToWrite)) {
        (void)services.WriteAt(file.Get(), HandlerCodeOffset, codeFound);
        throw EInOutError(*error);
    }
}

// Reads the code of the open file and rewrites it where due. `written` says whether a write was
// tried, so that the file's date is to be given back.
void ConvertOpenFile(TBatchContext& context, const TOpenFile& file, std::uint64_t size,
                     TFileOutcome& outcome, bool& written) {
    TFileServices& services = context.Services;
    outcome.Size = size;
    if (size < MinimumFileSize) {
        outcome.Kind = TFileOutcomeKind::foTooShort;
        return;
    }

    THandlerCode codeFound{};
    ThrowIfFailed(services.ReadAt(file.Get(), HandlerCodeOffset, codeFound));
    outcome.CodeFound = codeFound;

    const auto codeToWrite = ClassifyCode(context.Options.Mode, codeFound, context.Tally);
    if (!codeToWrite) {
        outcome.Kind = codeFound == TargetCode(context.Options.Mode)
                           ? TFileOutcomeKind::foAlreadyRight
                           : TFileOutcomeKind::foNotValid;
        return;
    }

    written = true;
    WriteCode(services, file, codeFound, *codeToWrite);
    ++context.Tally.Processed;
    outcome.Kind = TFileOutcomeKind::foRewritten;
    outcome.CodeWritten = *codeToWrite;
}

void Count(std::int32_t& counter, TFileOutcome& outcome, TFileOutcomeKind kind,
           std::optional<TFileError> error = std::nullopt) {
    ++counter;
    outcome.Kind = kind;
    outcome.Error = std::move(error);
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

// Opens the file that was looked at for writing and converts it; the noted date goes back
// through the same handle before it is closed. A name that now reaches another file, or a file
// that has become read-only, is left alone. An error that stops the run is noted in the outcome;
// a file that a write was tried on then gets its date back all the same.
void ProcessWritableFile(const std::string& path, std::size_t index,
                         const TFileAttributes& lookedAt, TBatchContext& context,
                         TFileOutcome& outcome) {
    TFileServices& services = context.Services;
    const auto handle = services.Open(path, TOpenAccess::oaReadWrite);
    if (!handle) {
        Count(context.Tally.NotOpened, outcome, TFileOutcomeKind::foNotOpened, handle.Error());
        return;
    }
    bool written = false;
    try {
        TOpenFile file(services, *handle);
        const TFileInfo info = InfoOf(services, file);
        if (!IsFileLookedAt(info, lookedAt) || info.Attributes.ReadOnly) {
            Count(context.Tally.NotOpened, outcome, TFileOutcomeKind::foChanged);
            return;
        }
        std::optional<EInOutError> stop;
        try {
            ConvertOpenFile(context, file, info.Size, outcome, written);
        } catch (const EInOutError& error) {
            stop = error;
        }
        if (written && context.Options.KeepFileDate) {
            outcome.DateError = context.FileDates.RestoreDate(services, file.Get(), info, index);
        }
        if (stop) {
            throw *stop;
        }
        ThrowIfFailed(file.Close());
        // Counted once the file is closed, as no code of it was read that a stop could undo.
        if (outcome.Kind == TFileOutcomeKind::foTooShort) {
            ++context.Tally.NotValid;
        }
    } catch (const EInOutError& error) {
        outcome.Kind = TFileOutcomeKind::foStopped;
        outcome.Error = TFileError{error.ErrorCode, error.what()};
    }
}

// Takes the read-only attribute off the file that was looked at, through a handle that may
// change attributes only, converts the file through a second handle that must reach the same
// file, and puts the attribute back through the first.
void ProcessReadOnlyFile(const std::string& path, std::size_t index,
                         const TFileAttributes& lookedAt, TBatchContext& context,
                         TFileOutcome& outcome) {
    TFileServices& services = context.Services;
    TBatchTally& tally = context.Tally;
    const auto handle = services.Open(path, TOpenAccess::oaReadAndAttributes);
    if (!handle) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotOpened, handle.Error());
        return;
    }
    try {
        TOpenFile file(services, *handle);
        const TFileInfo info = InfoOf(services, file);
        if (!IsFileLookedAt(info, lookedAt) || !info.Attributes.ReadOnly) {
            Count(tally.NotOpened, outcome, TFileOutcomeKind::foChanged);
            return;
        }
        TReadOnlyGuard readOnly(services, file.Get(), info.Attributes);
        if (!readOnly.Cleared()) {
            Count(tally.ReadOnlySkipped, outcome, TFileOutcomeKind::foReadOnlySkipped,
                  readOnly.ClearError());
            return;
        }
        ProcessWritableFile(path, index, info.Attributes, context, outcome);
        // After the date, which goes back while the file is still writable.
        outcome.AttributeError = readOnly.Restore();
    } catch (const EInOutError& error) {
        outcome.Kind = TFileOutcomeKind::foStopped;
        outcome.Error = TFileError{error.ErrorCode, error.what()};
    }
}

// Deals with the file at `index` of the selection and says what was done with it, a stop
// included.
TFileOutcome ProcessFile(const std::vector<std::string>& selection, std::size_t index,
                         TBatchContext& context, TFirstMet& firstMet) {
    const std::string& path = selection[index];
    TBatchTally& tally = context.Tally;
    TFileOutcome outcome{.Index = index, .Path = path};

    const auto attributes = context.Services.GetAttributes(path);
    if (!attributes) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotOpened, attributes.Error());
        return outcome;
    }
    // A directory, pipe, socket or device is never worked on, so nothing about it changes.
    if (!attributes->RegularFile) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotRegularFile);
        return outcome;
    }
    TMetFile* met = nullptr;
    bool metBefore = false;
    if (attributes->Identity) {
        const auto [entry, isNew] = firstMet.try_emplace(*attributes->Identity, TMetFile{index});
        if (entry->second.DealtWith) {
            outcome.Kind = TFileOutcomeKind::foDuplicate;
            outcome.SameFileAs = selection[entry->second.Index];
            return outcome;
        }
        met = &entry->second;
        metBefore = !isNew;
    }
    if (!attributes->ReadOnly) {
        ProcessWritableFile(path, index, *attributes, context, outcome);
    } else if (context.Options.ProcessReadOnly) {
        ProcessReadOnlyFile(path, index, *attributes, context, outcome);
    } else {
        Count(tally.ReadOnlySkipped, outcome, TFileOutcomeKind::foReadOnlySkipped);
    }
    if (met && !NameFailed(outcome)) {
        *met = TMetFile{.Index = index, .DealtWith = true};
    }
    // A file is counted once, under what finally became of it: an earlier name that could not
    // open it was counted as not opened, and this name is counted instead.
    if (metBefore) {
        --tally.NotOpened;
    }
    return outcome;
}

} // namespace

void RunBatch(const std::vector<std::string>& selection, TBatchContext& context) {
    const std::size_t count = selection.size();
    TFirstMet firstMet;
    firstMet.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        StopIfInterrupted(context);
        const TFileOutcome outcome = ProcessFile(selection, index, context, firstMet);
        if (context.OnOutcome) {
            context.OnOutcome(outcome);
        }
        if (outcome.Kind == TFileOutcomeKind::foStopped) {
            throw EInOutError(*outcome.Error);
        }
    }
    StopIfInterrupted(context);
}

} // namespace fourmend
