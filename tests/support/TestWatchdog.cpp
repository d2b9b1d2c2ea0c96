// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fourmend::testing {
namespace {

using TClock = std::chrono::steady_clock;

// Every test of the programs that link this ends in seconds; one that runs this long is stuck.
// The build says how much slower its programs run (twice as long under the sanitizers).
constexpr std::chrono::seconds Limit{45 * FOURMEND_TEST_TIME_SCALE};

struct TWatch {
    std::mutex Lock;
    std::condition_variable Changed;
    std::string Test;
    std::vector<std::string> Waits;
    std::optional<TClock::time_point> Deadline;
};

// Never destroyed: the watching thread may still wait on it while the program exits.
TWatch& Watch() {
    static TWatch* watch = new TWatch;
    return *watch;
}

[[noreturn]] void EndStuckProgram(const std::string& test, const std::vector<std::string>& waits) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s is still running after %lld seconds, waiting for %s; ending it.\n",
                 test.c_str(), static_cast<long long>(Limit.count()),
                 waits.empty() ? "something it did not name" : waits.back().c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

void WatchTests() {
    TWatch& watch = Watch();
    std::unique_lock lock(watch.Lock);
    for (;;) {
        if (!watch.Deadline) {
            watch.Changed.wait(lock);
        } else if (watch.Changed.wait_until(lock, *watch.Deadline) == std::cv_status::timeout &&
                   watch.Deadline && TClock::now() >= *watch.Deadline) {
            EndStuckProgram(watch.Test, watch.Waits);
        }
    }
}

class TWatchdogListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        TWatch& watch = Watch();
        std::lock_guard lock(watch.Lock);
        watch.Test = std::string(test.test_suite_name()) + "." + test.name();
        watch.Waits.clear();
        watch.Deadline = TClock::now() + Limit;
        watch.Changed.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        TWatch& watch = Watch();
        std::lock_guard lock(watch.Lock);
        watch.Deadline.reset();
        watch.Changed.notify_all();
    }
};

// Installed before main runs, so that the programs keep GoogleTest's own main.
[[maybe_unused]] const bool Installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TWatchdogListener);
    std::thread(WatchTests).detach();
    return true;
}();

} // namespace

TWaitingFor::TWaitingFor(std::string what) {
    TWatch& watch = Watch();
    std::lock_guard lock(watch.Lock);
    watch.Waits.push_back(std::move(what));
}

TWaitingFor::~TWaitingFor() {
    TWatch& watch = Watch();
    std::lock_guard lock(watch.Lock);
    if (!watch.Waits.empty()) {
        watch.Waits.pop_back();
    }
}

} // namespace fourmend::testing
