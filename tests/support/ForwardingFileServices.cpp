// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ForwardingFileServices.h"

namespace fourmend::testing {

const char* CallName(TCall call) {
    switch (call) {
    case TCall::GetAttributes:
        return "GetAttributes";
    case TCall::GetLastWriteTime:
        return "GetLastWriteTime";
    case TCall::Open:
        return "Open";
    case TCall::GetInfo:
        return "GetInfo";
    case TCall::SetAttributes:
        return "SetAttributes";
    case TCall::ClearReadOnly:
        return "ClearReadOnly";
    case TCall::ReadAt:
        return "ReadAt";
    case TCall::WriteAt:
        return "WriteAt";
    case TCall::SetLastWriteTime:
        return "SetLastWriteTime";
    case TCall::Close:
        return "Close";
    }
    return "?";
}

TFileResult<TFileAttributes> TForwardingFileServices::GetAttributes(const std::string& path) {
    Before(TCall::GetAttributes);
    return Real.GetAttributes(path);
}

TFileResult<TFileDate> TForwardingFileServices::GetLastWriteTime(const std::string& path) {
    Before(TCall::GetLastWriteTime);
    return Real.GetLastWriteTime(path);
}

TFileResult<TFileHandle> TForwardingFileServices::Open(const std::string& path,
                                                       TOpenAccess access) {
    Before(TCall::Open);
    return Real.Open(path, access);
}

TFileResult<TFileInfo> TForwardingFileServices::GetInfo(TFileHandle file) {
    Before(TCall::GetInfo);
    return Real.GetInfo(file);
}

TFileStatus TForwardingFileServices::SetAttributes(TFileHandle file,
                                                   const TFileAttributes& attributes) {
    Before(TCall::SetAttributes);
    return Real.SetAttributes(file, attributes);
}

TFileStatus TForwardingFileServices::ClearReadOnly(TFileHandle file,
                                                   const TFileAttributes& attributes) {
    Before(TCall::ClearReadOnly);
    return Real.ClearReadOnly(file, attributes);
}

TFileStatus TForwardingFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                            std::span<std::uint8_t> buffer) {
    Before(TCall::ReadAt);
    return Real.ReadAt(file, offset, buffer);
}

TFileStatus TForwardingFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                             std::span<const std::uint8_t> bytes) {
    Before(TCall::WriteAt);
    return Real.WriteAt(file, offset, bytes);
}

TFileStatus TForwardingFileServices::SetLastWriteTime(TFileHandle file, const TFileTime& time) {
    Before(TCall::SetLastWriteTime);
    return Real.SetLastWriteTime(file, time);
}

TFileStatus TForwardingFileServices::Close(TFileHandle file) {
    Before(TCall::Close);
    return Real.Close(file);
}

} // namespace fourmend::testing
