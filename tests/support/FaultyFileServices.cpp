// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FaultyFileServices.h"

#include <algorithm>

namespace fourmend::testing {

const char* CallName(TCall call) {
    switch (call) {
    case TCall::GetAttributes:
        return "GetAttributes";
    case TCall::SetAttributes:
        return "SetAttributes";
    case TCall::ClearReadOnly:
        return "ClearReadOnly";
    case TCall::Open:
        return "Open";
    case TCall::GetSize:
        return "GetSize";
    case TCall::ReadAt:
        return "ReadAt";
    case TCall::WriteAt:
        return "WriteAt";
    case TCall::Close:
        return "Close";
    case TCall::GetLastWriteTime:
        return "GetLastWriteTime";
    case TCall::SetLastWriteTime:
        return "SetLastWriteTime";
    }
    return "?";
}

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

TFileStatus TFaultyFileServices::SetAttributes(const std::string& path,
                                               const TFileAttributes& attributes) {
    if (ShouldFail(TCall::SetAttributes)) {
        PathsWhoseAttributesFailed.push_back(path);
        return Fault;
    }
    return Real.SetAttributes(path, attributes);
}

TFileStatus TFaultyFileServices::ClearReadOnly(const std::string& path,
                                               const TFileAttributes& attributes) {
    if (ShouldFail(TCall::ClearReadOnly)) {
        return Fault;
    }
    return Real.ClearReadOnly(path, attributes);
}

TFileResult<TFileHandle> TFaultyFileServices::Open(const std::string& path, TOpenAccess access) {
    if (ShouldFail(TCall::Open)) {
        return Fault;
    }
    auto handle = Real.Open(path, access);
    if (handle) {
        OpenHandles.insert(handle->Value);
    }
    return handle;
}

TFileResult<std::uint64_t> TFaultyFileServices::GetSize(TFileHandle file) {
    if (ShouldFail(TCall::GetSize)) {
        return Fault;
    }
    return Real.GetSize(file);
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
    const auto status = Real.Close(file);
    if (fail) {
        return Fault;
    }
    return status;
}

TFileResult<TFileTime> TFaultyFileServices::GetLastWriteTime(const std::string& path) {
    if (ShouldFail(TCall::GetLastWriteTime)) {
        return Fault;
    }
    return Real.GetLastWriteTime(path);
}

TFileStatus TFaultyFileServices::SetLastWriteTime(const std::string& path, const TFileTime& time) {
    if (ShouldFail(TCall::SetLastWriteTime)) {
        return Fault;
    }
    return Real.SetLastWriteTime(path, time);
}

} // namespace fourmend::testing
