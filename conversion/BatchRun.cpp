#include "BatchRun.h"

#include "FileGuards.h"

#include <optional>

namespace fourmend {

namespace {

void ThrowIfFailed(const TFileStatus& status) {
    if (status) {
        throw EInOutError(*status);
    }
}

// Opens the file, reads its code, rewrites it where due and closes it again.
void ConvertOpenFile(const std::string& path, std::size_t index, TBatchContext& context,
                     TFileHandle handle, TFileOutcome& outcome) {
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

    ThrowIfFailed(services.WriteAt(file.Get(), HandlerCodeOffset, *codeToWrite));
    ++context.Tally.Processed;
    outcome.Kind = TFileOutcomeKind::foRewritten;
    outcome.CodeWritten = *codeToWrite;
    ThrowIfFailed(file.Close());
    // The date goes back while the file is still writable, before its read-only attribute does.
    if (context.Options.KeepFileDate) {
        outcome.DateError = context.FileDates.RestoreDate(services, path, index);
    }
}

} // namespace

TFileOutcome ProcessFile(const std::string& path, std::size_t index, TBatchContext& context) {
    TFileServices& services = context.Services;
    TBatchTally& tally = context.Tally;
    TFileOutcome outcome{.Index = index, .Path = path};
    const auto counted = [&](std::int32_t& counter, TFileOutcomeKind kind,
                             std::optional<TFileError> error = std::nullopt) {
        ++counter;
        outcome.Kind = kind;
        outcome.Error = std::move(error);
        return outcome;
    };

    const auto attributes = services.GetAttributes(path);
    if (!attributes) {
        return counted(tally.NotOpened, TFileOutcomeKind::foNotOpened, attributes.Error());
    }

    std::optional<TReadOnlyGuard> readOnly;
    TFileAttributes current = *attributes;
    if (attributes->ReadOnly) {
        if (context.Options.ProcessReadOnly) {
            readOnly.emplace(services, path, *attributes);
        }
        if (!readOnly || !readOnly->Cleared()) {
            return counted(tally.ReadOnlySkipped, TFileOutcomeKind::foReadOnlySkipped,
                           readOnly ? readOnly->ClearError() : std::nullopt);
        }
        // Asked again now that the attribute was taken off, as the file may have changed too.
        const auto again = services.GetAttributes(path);
        if (!again) {
            return counted(tally.NotOpened, TFileOutcomeKind::foNotOpened, again.Error());
        }
        if (again->ReadOnly) {
            return counted(tally.ReadOnlySkipped, TFileOutcomeKind::foReadOnlySkipped);
        }
        current = *again;
    }
    if (!current.RegularFile) {
        return counted(tally.NotOpened, TFileOutcomeKind::foNotRegularFile);
    }

    const auto handle = services.Open(path, TOpenAccess::oaReadWrite);
    if (!handle) {
        return counted(tally.NotOpened, TFileOutcomeKind::foNotOpened, handle.Error());
    }
    ConvertOpenFile(path, index, context, *handle, outcome);
    return outcome;
}

void RunBatch(const std::vector<std::string>& selection, TBatchContext& context) {
    const std::size_t count = selection.size();
    for (std::size_t index = 0; index < count; ++index) {
        TFileOutcome outcome;
        try {
            outcome = ProcessFile(selection[index], index, context);
        } catch (const EInOutError& error) {
            if (context.OnOutcome) {
                context.OnOutcome(TFileOutcome{
                    .Index = index,
                    .Path = selection[index],
                    .Kind = TFileOutcomeKind::foStopped,
                    .Error = TFileError{error.ErrorCode, error.what()},
                });
            }
            throw;
        }
        if (context.OnOutcome) {
            context.OnOutcome(outcome);
        }
    }
}

} // namespace fourmend
