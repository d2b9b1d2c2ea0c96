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

// Passes every call on to other file services, except the one it is told to fail: the Nth call
// (counting all calls, or only those of one kind), and with `Persistent` every call after it too.
// A failed call does nothing, except a failed close, which releases the handle as Linux does, and
// a failed write or copy, which first writes `BytesWrittenBeforeFault` of its bytes, as a write
// cut short by a full disk or a file size limit does.
class TFaultyFileServices final : public TForwardingFileServices {
public:
    explicit TFaultyFileServices(TFileServices& real) : TForwardingFileServices(real) {}
    // Fails the `occurrence`th call of one kind with `fault`.
    TFaultyFileServices(TFileServices& real, TCall kind, int occurrence,
                        TFileError fault = TFileError::Unlisted(5))
        : TForwardingFileServices(real), FailAt(occurrence), OnlyKind(kind),
          Fault(std::move(fault)) {}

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

    TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) override;
    TFileStatus SetAttributes(TFileHandle file, const TFileAttributes& attributes) override;
    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus Close(TFileHandle file) override;
    TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                          std::uint64_t to, std::uint64_t length) override;

private:
    // Runs may call from several threads; the counts and the plan are kept one call at a time.
    std::unique_lock<std::recursive_mutex> Hold() override { return std::unique_lock(CallLock); }
    void Before(TCall call) override;
    TFileStatus FaultFor(TCall call) override;

    std::recursive_mutex CallLock;
    int KindCallsSeen = 0;
    // Whether the call just counted is the one to fail; a write needs to know before it writes.
    bool Failing = false;
    // The name each open handle was opened by.
    std::map<std::int64_t, std::string> OpenedPaths;
};

} // namespace fourmend::testing
