// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ForwardingFileServices.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fourmend::testing {

// Passes every call on to the real file services, except the one it is told to fail: the Nth call
// (counting all calls, or only those of one kind), and with `Persistent` every call after it too.
// A failed call does nothing, except a failed close, which releases the handle as Linux does, and
// a failed write, which first writes `BytesWrittenBeforeFault` of its bytes, as a write cut short
// by a full disk or a file size limit does.
class TFaultyFileServices final : public TFileServices {
public:
    explicit TFaultyFileServices(TFileServices& real) : Real(real) {}
    // Fails the `occurrence`th call of one kind with `fault`.
    TFaultyFileServices(TFileServices& real, TCall kind, int occurrence,
                        TFileError fault = TFileError::Unlisted(5))
        : FailAt(occurrence), OnlyKind(kind), Fault(std::move(fault)), Real(real) {}

    // Plan of the fault.
    int FailAt = 0; // 1-based; 0 fails nothing
    std::optional<TCall> OnlyKind;
    bool Persistent = false;
    TFileError Fault = TFileError::Unlisted(5);
    std::size_t BytesWrittenBeforeFault = 0;
    // Called after each write that went through: a test's way to act in the middle of a run.
    std::function<void()> AfterWrite;

    // Told of every call before it is made or failed.
    std::function<void(TCall)> OnCall;

    // What happened.
    int CallsSeen = 0;
    std::vector<TCall> FailedCalls;
    std::vector<std::string> PathsWhoseAttributesFailed;
    std::set<std::int64_t> OpenHandles;

    TFileResult<TFileAttributes> GetAttributes(const std::string& path) override;
    TFileResult<TFileDate> GetLastWriteTime(const std::string& path) override;
    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override;
    TFileResult<TFileInfo> GetInfo(TFileHandle file) override;
    TFileStatus SetAttributes(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ClearReadOnly(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override;
    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus SetLastWriteTime(TFileHandle file, const TFileTime& time) override;
    TFileStatus Close(TFileHandle file) override;

private:
    bool ShouldFail(TCall call);

    TFileServices& Real;
    int KindCallsSeen = 0;
    // The name each open handle was opened by.
    std::map<std::int64_t, std::string> OpenedPaths;
};

} // namespace fourmend::testing
