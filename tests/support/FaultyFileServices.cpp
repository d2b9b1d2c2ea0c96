// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FaultyFileServices.h"

#include <algorithm>

namespace fourmend::testing {

// Counts the calls Before() is told of, decides there whether the current one is to fail, and
// leaves the answer in Failing, which FaultFor() and the overrides read until the next call is
// counted. With OnlyKind set to WriteAt, FailAt 2 and Persistent, the first write goes through and
// the second and later ones fail, while other kinds still raise CallsSeen. The overrides hold the
// lock across the base call and their own bookkeeping, so Failing still speaks of their call.
// WriteAt and CopyRange go to Real themselves, because a failed one may first write some bytes.
void TFaultyFileServices::Before(TCall call) {
    if (OnCall) {
        OnCall(call);
    }
    ++CallsSeen;
    Failing = false;
    if (OnlyKind && *OnlyKind != call) {
        return;
    }
    const int number = OnlyKind ? ++KindCallsSeen : CallsSeen;
    Failing = FailAt > 0 && (number == FailAt || (Persistent && number > FailAt));
    if (Failing) {
        FailedCalls.push_back(call);
    }
}

TFileStatus TFaultyFileServices::FaultFor(TCall /*call*/) {
    if (Failing) {
        return Fault;
    }
    return std::nullopt;
}

TFileResult<TFileHandle> TFaultyFileServices::Open(const std::string& path, TOpenAccess access) {
    const auto held = Hold();
    auto handle = TForwardingFileServices::Open(path, access);
    // What stays in OpenHandles was opened here and not closed since; a handle from
    // CreateNewFile() is not entered.
    if (handle) {
        OpenHandles.insert(handle->Value);
        OpenedPaths[handle->Value] = path;
    }
    return handle;
}

TFileStatus TFaultyFileServices::SetAttributes(TFileHandle file,
                                               const TFileAttributes& attributes) {
    const auto held = Hold();
    auto status = TForwardingFileServices::SetAttributes(file, attributes);
    // Set by the planned fault alone: an error from Real itself adds no entry.
    if (Failing) {
        PathsWhoseAttributesFailed.push_back(OpenedPaths[file.Value]);
    }
    return status;
}

TFileStatus TFaultyFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                         std::span<const std::uint8_t> bytes) {
    const auto held = Hold();
    Before(TCall::WriteAt);
    if (Failing) {
        (void)Real.WriteAt(file, offset,
                           bytes.first(std::min(bytes.size(), BytesWrittenBeforeFault)));
        return Fault;
    }
    auto status = Real.WriteAt(file, offset, bytes);
    if (!status && AfterWrite) {
        AfterWrite();
    }
    return status;
}

TFileStatus TFaultyFileServices::Close(TFileHandle file) {
    const auto held = Hold();
    // Forgotten whatever the close returns, since the base passes a failed close on too.
    OpenHandles.erase(file.Value);
    OpenedPaths.erase(file.Value);
    return TForwardingFileServices::Close(file);
}

TFileStatus TFaultyFileServices::CopyRange(TFileHandle source, std::uint64_t from,
                                           TFileHandle target, std::uint64_t to,
                                           std::uint64_t length) {
    const auto held = Hold();
    Before(TCall::CopyRange);
    if (Failing) {
        (void)Real.CopyRange(source, from, target, to,
                             std::min<std::uint64_t>(length, BytesWrittenBeforeFault));
        return Fault;
    }
    auto status = Real.CopyRange(source, from, target, to, length);
    if (!status && AfterWrite) {
        AfterWrite();
    }
    return status;
}

} // namespace fourmend::testing
