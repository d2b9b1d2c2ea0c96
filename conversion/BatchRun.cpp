// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BatchRun.h"

#include "FileGuards.h"

#include <map>
#include <optional>

namespace fourmend {

namespace {

// The name under which each file was met first in a run.
using TFirstNames = std::map<TFileIdentity, std::string>;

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

// Reads the code of the open file, rewrites it where due and closes the file again. `written`
// says whether a write was tried, so that the file's date is to be given back.
void ConvertOpenFile(TBatchContext& context, TFileHandle handle, TFileOutcome& outcome,
                     bool& written) {
    TFileServices& services = context.Services;
    TOpenFile file(services, handle);

    const auto size = services.GetSize(file.Get());
    if (!size) {
        throw EInOutError(size.Error());
    }
    outcome.Size = *size;
    if (*size < MinimumFileSize) {
        ThrowIfFailed(file.Close());
        ++context.Tally.NotValid;
        outcome.Kind = TFileOutcomeKind::foTooShort;
        return;
    }

    THandlerCode codeFound{};
    ThrowIfFailed(services.ReadAt(file.Get(), HandlerCodeOffset, codeFound));
    outcome.CodeFound = codeFound;

    const auto codeToWrite = ClassifyCode(context.Options.Mode, codeFound, context.Tally);
    if (!codeToWrite) {
        ThrowIfFailed(file.Close());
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
    ThrowIfFailed(file.Close());
}

void Count(std::int32_t& counter, TFileOutcome& outcome, TFileOutcomeKind kind,
           std::optional<TFileError> error = std::nullopt) {
    ++counter;
    outcome.Kind = kind;
    outcome.Error = std::move(error);
}

// Opens a file that may be written and converts it. An error that stops the run is noted in the
// outcome; a file that a write was tried on then gets its date back all the same.
void ProcessWritableFile(const std::string& path, std::size_t index, TBatchContext& context,
                         TFileOutcome& outcome) {
    const auto handle = context.Services.Open(path, TOpenAccess::oaReadWrite);
    if (!handle) {
        Count(context.Tally.NotOpened, outcome, TFileOutcomeKind::foNotOpened, handle.Error());
        return;
    }
    bool written = false;
    try {
        ConvertOpenFile(context, *handle, outcome, written);
    } catch (const EInOutError& error) {
        outcome.Kind = TFileOutcomeKind::foStopped;
        outcome.Error = TFileError{error.ErrorCode, error.what()};
    }
    if (written && context.Options.KeepFileDate) {
        outcome.DateError = context.FileDates.RestoreDate(context.Services, path, index);
    }
}

// Deals with the file at `index` of the selection and says what was done with it, a stop
// included.
TFileOutcome ProcessFile(const std::string& path, std::size_t index, TBatchContext& context,
                         TFirstNames& firstNames) {
    TFileServices& services = context.Services;
    TBatchTally& tally = context.Tally;
    TFileOutcome outcome{.Index = index, .Path = path};

    const auto attributes = services.GetAttributes(path);
    if (!attributes) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotOpened, attributes.Error());
        return outcome;
    }
    // A directory, pipe, socket or device is never worked on, so nothing about it changes.
    if (!attributes->RegularFile) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotRegularFile);
        return outcome;
    }
    if (attributes->Identity) {
        const auto [first, isNew] = firstNames.try_emplace(*attributes->Identity, path);
        if (!isNew) {
            outcome.Kind = TFileOutcomeKind::foDuplicate;
            outcome.SameFileAs = first->second;
            return outcome;
        }
    }
    if (!attributes->ReadOnly) {
        ProcessWritableFile(path, index, context, outcome);
        return outcome;
    }
    if (!context.Options.ProcessReadOnly) {
        Count(tally.ReadOnlySkipped, outcome, TFileOutcomeKind::foReadOnlySkipped);
        return outcome;
    }

    TReadOnlyGuard readOnly(services, path, *attributes);
    if (!readOnly.Cleared()) {
        Count(tally.ReadOnlySkipped, outcome, TFileOutcomeKind::foReadOnlySkipped,
              readOnly.ClearError());
        return outcome;
    }
    // Asked again now that the attribute was taken off, as the file may have changed too.
    const auto again = services.GetAttributes(path);
    if (!again) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotOpened, again.Error());
    } else if (again->ReadOnly) {
        Count(tally.ReadOnlySkipped, outcome, TFileOutcomeKind::foReadOnlySkipped);
    } else if (!again->RegularFile) {
        Count(tally.NotOpened, outcome, TFileOutcomeKind::foNotRegularFile);
    } else {
        ProcessWritableFile(path, index, context, outcome);
    }
    // After the date, which goes back while the file is still writable.
    outcome.AttributeError = readOnly.Restore();
    return outcome;
}

} // namespace

void RunBatch(const std::vector<std::string>& selection, TBatchContext& context) {
    TFirstNames firstNames;
    const std::size_t count = selection.size();
    for (std::size_t index = 0; index < count; ++index) {
        StopIfInterrupted(context);
        const TFileOutcome outcome = ProcessFile(selection[index], index, context, firstNames);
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
