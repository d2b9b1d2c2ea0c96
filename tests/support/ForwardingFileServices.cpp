// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ForwardingFileServices.h"

#include <utility>

namespace fourmend::testing {

// Puts three hooks in front of the real file services: Hold() gives a lock kept until the method
// returns, Before() is told of the call, and FaultFor() may give an error. An error ends the call
// there, so Real never sees it, except in Close() and CloseFolder(), which release the handle
// first and report the error after. Without an error, Real's answer goes back unchanged. A
// subclass can replace the hooks alone, or override a method and call the one here; the mutex is
// recursive, so both may lock it. CallName() stands apart and gives a call's name as text.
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
    case TCall::SetFileTimes:
        return "SetFileTimes";
    case TCall::Close:
        return "Close";
    case TCall::OpenFolder:
        return "OpenFolder";
    case TCall::OpenChildFolder:
        return "OpenChildFolder";
    case TCall::ReadFolder:
        return "ReadFolder";
    case TCall::CloseFolder:
        return "CloseFolder";
    case TCall::CreateNewFile:
        return "CreateNewFile";
    case TCall::FlushFile:
        return "FlushFile";
    case TCall::RenameNewFile:
        return "RenameNewFile";
    case TCall::RemoveNewFile:
        return "RemoveNewFile";
    case TCall::CopyRange:
        return "CopyRange";
    }
    // Reached by a value without a case above, such as an enumerator added to TCall and not here.
    return "?";
}

TFileResult<TFileAttributes> TForwardingFileServices::GetAttributes(const std::string& path) {
    // Destroyed at the end of the method, so the lock covers the hooks and the real call alike.
    // The base class's Hold() gives an empty lock, which holds no mutex and lets threads run side
    // by side.
    const auto held = Hold();
    // Has to come before FaultFor(): a subclass may pick the failing call in Before() and only
    // hand out the error afterwards. The other way round, it would answer with its decision about
    // the previous call.
    Before(TCall::GetAttributes);
    if (auto fault = FaultFor(TCall::GetAttributes)) {
        return std::move(*fault);
    }
    return Real.GetAttributes(path);
}

TFileResult<TFileDate> TForwardingFileServices::GetLastWriteTime(const std::string& path) {
    const auto held = Hold();
    Before(TCall::GetLastWriteTime);
    if (auto fault = FaultFor(TCall::GetLastWriteTime)) {
        return std::move(*fault);
    }
    return Real.GetLastWriteTime(path);
}

TFileResult<TFileHandle> TForwardingFileServices::Open(const std::string& path,
                                                       TOpenAccess access) {
    const auto held = Hold();
    // A fault ends the call before Real opens anything, so the caller gets no handle it would have
    // to close.
    Before(TCall::Open);
    if (auto fault = FaultFor(TCall::Open)) {
        return std::move(*fault);
    }
    return Real.Open(path, access);
}

TFileResult<TFileInfo> TForwardingFileServices::GetInfo(TFileHandle file) {
    const auto held = Hold();
    Before(TCall::GetInfo);
    if (auto fault = FaultFor(TCall::GetInfo)) {
        return std::move(*fault);
    }
    return Real.GetInfo(file);
}

TFileStatus TForwardingFileServices::SetAttributes(TFileHandle file,
                                                   const TFileAttributes& attributes) {
    const auto held = Hold();
    Before(TCall::SetAttributes);
    if (auto fault = FaultFor(TCall::SetAttributes)) {
        return std::move(*fault);
    }
    return Real.SetAttributes(file, attributes);
}

TFileStatus TForwardingFileServices::ClearReadOnly(TFileHandle file,
                                                   const TFileAttributes& attributes) {
    const auto held = Hold();
    // Announced under its own kind; if Real sets attributes to do this, the hooks hear nothing of
    // that inner step.
    Before(TCall::ClearReadOnly);
    if (auto fault = FaultFor(TCall::ClearReadOnly)) {
        return std::move(*fault);
    }
    return Real.ClearReadOnly(file, attributes);
}

TFileStatus TForwardingFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                            std::span<std::uint8_t> buffer) {
    const auto held = Hold();
    Before(TCall::ReadAt);
    // On a fault the buffer keeps what the caller had in it.
    if (auto fault = FaultFor(TCall::ReadAt)) {
        return std::move(*fault);
    }
    return Real.ReadAt(file, offset, buffer);
}

TFileStatus TForwardingFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                             std::span<const std::uint8_t> bytes) {
    const auto held = Hold();
    Before(TCall::WriteAt);
    // On a fault none of the bytes are written; a subclass that wants a write cut short has to
    // override this method, as TFaultyFileServices does.
    if (auto fault = FaultFor(TCall::WriteAt)) {
        return std::move(*fault);
    }
    return Real.WriteAt(file, offset, bytes);
}

TFileStatus TForwardingFileServices::SetFileTimes(TFileHandle file, const TFileTimes& times) {
    const auto held = Hold();
    Before(TCall::SetFileTimes);
    if (auto fault = FaultFor(TCall::SetFileTimes)) {
        return std::move(*fault);
    }
    return Real.SetFileTimes(file, times);
}

TFileStatus TForwardingFileServices::Close(TFileHandle file) {
    const auto held = Hold();
    Before(TCall::Close);
    // Kept for the return instead of ending the call here, which would leave the handle open in
    // Real.
    auto fault = FaultFor(TCall::Close);
    auto status = Real.Close(file);
    // The hook's error wins over Real's own; when neither has one, the empty status reports
    // success.
    return fault ? fault : status;
}

TFileResult<TOpenedFolder> TForwardingFileServices::OpenFolder(const std::string& path) {
    const auto held = Hold();
    Before(TCall::OpenFolder);
    if (auto fault = FaultFor(TCall::OpenFolder)) {
        return std::move(*fault);
    }
    return Real.OpenFolder(path);
}

TFileResult<TChildFolder> TForwardingFileServices::OpenChildFolder(TFolderHandle parent,
                                                                   const std::string& name) {
    const auto held = Hold();
    Before(TCall::OpenChildFolder);
    if (auto fault = FaultFor(TCall::OpenChildFolder)) {
        return std::move(*fault);
    }
    return Real.OpenChildFolder(parent, name);
}

TFileStatus TForwardingFileServices::ReadFolder(TFolderHandle folder,
                                                const TEntryNameFilter& wanted,
                                                TFolderBatch& batch) {
    const auto held = Hold();
    Before(TCall::ReadFolder);
    // On a fault the batch stays as it was, its End included, so the caller must look at the
    // status first.
    if (auto fault = FaultFor(TCall::ReadFolder)) {
        return std::move(*fault);
    }
    return Real.ReadFolder(folder, wanted, batch);
}

TFileStatus TForwardingFileServices::CloseFolder(TFolderHandle folder) {
    const auto held = Hold();
    Before(TCall::CloseFolder);
    // As in Close(), the folder's handle is released in Real even when the caller is told of an
    // error.
    auto fault = FaultFor(TCall::CloseFolder);
    auto status = Real.CloseFolder(folder);
    return fault ? fault : status;
}

TFileResult<std::optional<TFileHandle>>
TForwardingFileServices::CreateNewFile(TFolderHandle folder, const std::string& name) {
    const auto held = Hold();
    Before(TCall::CreateNewFile);
    // A fault means that no file was made; it is distinct from an empty optional, which Real may
    // give as a successful answer.
    if (auto fault = FaultFor(TCall::CreateNewFile)) {
        return std::move(*fault);
    }
    return Real.CreateNewFile(folder, name);
}

TFileStatus TForwardingFileServices::FlushFile(TFileHandle file) {
    const auto held = Hold();
    Before(TCall::FlushFile);
    if (auto fault = FaultFor(TCall::FlushFile)) {
        return fault;
    }
    return Real.FlushFile(file);
}

TFileResult<bool> TForwardingFileServices::RenameNewFile(TFolderHandle folder, TFileHandle file,
                                                         const std::string& from,
                                                         const std::string& to, bool replace) {
    const auto held = Hold();
    Before(TCall::RenameNewFile);
    // A fault leaves both names as they were. A false from Real is no error and passes through as
    // the result.
    if (auto fault = FaultFor(TCall::RenameNewFile)) {
        return std::move(*fault);
    }
    return Real.RenameNewFile(folder, file, from, to, replace);
}

TFileStatus TForwardingFileServices::RemoveNewFile(TFolderHandle folder, TFileHandle file,
                                                   const std::string& name) {
    const auto held = Hold();
    Before(TCall::RemoveNewFile);
    if (auto fault = FaultFor(TCall::RemoveNewFile)) {
        return fault;
    }
    return Real.RemoveNewFile(folder, file, name);
}

TFileStatus TForwardingFileServices::CopyRange(TFileHandle source, std::uint64_t from,
                                               TFileHandle target, std::uint64_t to,
                                               std::uint64_t length) {
    const auto held = Hold();
    Before(TCall::CopyRange);
    // A whole range counts as one call: the reads and writes Real may need for it are not
    // announced to Before().
    if (auto fault = FaultFor(TCall::CopyRange)) {
        return fault;
    }
    return Real.CopyRange(source, from, target, to, length);
}

} // namespace fourmend::testing
