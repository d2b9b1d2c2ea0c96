// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ForwardingFileServices.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fourmend::testing {

// Passes every call on to other file services after a pause, so that a run over a few files
// lasts as long as one over a slow network share. One write can be held until the test lets it
// go, so that the test can act while the run is in the middle of a file. Calls may come from
// another thread than the test's.
class TSlowedFileServices final : public TForwardingFileServices {
public:
    using TForwardingFileServices::TForwardingFileServices;

    // The pause before each call; set before a run starts.
    std::chrono::milliseconds Pause{0};

    // Holds the `number`th write or copy from now on (counted from 1) before it is passed on,
    // until Release().
    void HoldWrite(int number);
    // Whether the held write has been reached and waits.
    bool Holding() const;
    void Release();

    TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes) override;
    TFileStatus CopyRange(TFileHandle source, std::uint64_t from, TFileHandle target,
                          std::uint64_t to, std::uint64_t length) override;

private:
    void Before(TCall call) override;
    // Waits while the write just counted is the one held.
    void HoldIfAsked();

    mutable std::mutex Lock;
    std::condition_variable Released;
    int HeldWrite = 0;
    int Writes = 0;
    bool Waiting = false;
};

} // namespace fourmend::testing
