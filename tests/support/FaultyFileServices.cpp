// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FaultyFileServices.h"

#include <algorithm>

namespace fourmend::testing {

bool TFaultyFileServices::ShouldFail(TCall call) {
    if (OnCall) {
        OnCall(call);
    }
    ++CallsSeen;
    if (OnlyKind && *OnlyKind != call) {
        return false;
    }
    const int number = OnlyKind ? ++KindCallsSeen : CallsSeen;
    const bool fail = FailAt > 0 && (number == FailAt || (Persistent && number > FailAt));
    if (fail) {
        FailedCalls.push_back(call);
    }
    return fail;
}

TFileResult<TFileAttributes> TFaultyFileServices::GetAttributes(const std::string& path) {
    if (ShouldFail(TCall::GetAttributes)) {
        return Fault;
    }
    return Real.GetAttributes(path);
}

TFileResult<TFileDate> TFaultyFileServices::GetLastWriteTime(const std::string& path) {
    if (ShouldFail(TCall::GetLastWriteTime)) {
        return Fault;
    }
    return Real.GetLastWriteTime(path);
}

TFileResult<TFileHandle> TFaultyFileServices::Open(const std::string& path, TOpenAccess access) {
    if (ShouldFail(TCall::Open)) {
        return Fault;
    }
    auto handle = Real.Open(path, access);
    if (handle) {
        OpenHandles.insert(handle->Value);
        OpenedPaths[handle->Value] = path;
    }
    return handle;
}

TFileResult<TFileInfo> TFaultyFileServices::GetInfo(TFileHandle file) {
    if (ShouldFail(TCall::GetInfo)) {
        return Fault;
    }
    return Real.GetInfo(file);
}

TFileStatus TFaultyFileServices::SetAttributes(TFileHandle file,
                                               const TFileAttributes& attributes) {
    if (ShouldFail(TCall::SetAttributes)) {
        PathsWhoseAttributesFailed.push_back(OpenedPaths[file.Value]);
        return Fault;
    }
    return Real.SetAttributes(file, attributes);
}

TFileStatus TFaultyFileServices::ClearReadOnly(TFileHandle file,
                                               const TFileAttributes& attributes) {
    if (ShouldFail(TCall::ClearReadOnly)) {
        return Fault;
    }
    return Real.ClearReadOnly(file, attributes);
}

TFileStatus TFaultyFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                        std::span<std::uint8_t> buffer) {
    if (ShouldFail(TCall::ReadAt)) {
        return Fault;
    }
    return Real.ReadAt(file, offset, buffer);
}

TFileStatus TFaultyFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                         std::span<const std::uint8_t> bytes) {
    if (ShouldFail(TCall::WriteAt)) {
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
    const bool fail = ShouldFail(TCall::Close);
    OpenHandles.erase(file.Value);
    OpenedPaths.erase(file.Value);
    const auto status = Real.Close(file);
    if (fail) {
        return Fault;
    }
    return status;
}

TFileStatus TFaultyFileServices::SetLastWriteTime(TFileHandle file, const TFileTime& time) {
    if (ShouldFail(TCall::SetLastWriteTime)) {
        return Fault;
    }
    return Real.SetLastWriteTime(file, time);
}

} // namespace fourmend::testing
