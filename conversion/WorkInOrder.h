// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fourmend {

// Does a job for the places 0, 1, 2... of a sequence on threads of its own, up to a given number
// at once, and hands the results back to the caller's thread in the order of the places, whatever
// order the jobs end in. The caller starts each place and takes each result, so that it alone
// decides when to stop starting and sees every result in order; a job that throws has its
// exception thrown again where its result is taken. A job that waits for an earlier place to be
// done never holds up that place: a place is started only on a free thread, in order.
template <typename TResult> class TWorkInOrder {
public:
    using TJob = std::function<TResult(std::size_t place)>;

    TWorkInOrder(std::size_t threads, TJob job)
        : Job(std::move(job)), ThreadCount(threads),
          // Results wait for an older, slower place in a window of their own, so that a slow file
          // does not keep the free threads from starting the ones after it.
          Window(threads * 4) {
        Threads.reserve(threads);
        for (std::size_t i = 0; i < threads; ++i) {
            Threads.emplace_back([this] { Work(); });
        }
    }

    TWorkInOrder(const TWorkInOrder&) = delete;
    TWorkInOrder& operator=(const TWorkInOrder&) = delete;

    // Lets every place started end, and ends the threads: a place once started is always done, as
    // later places may wait for it.
    ~TWorkInOrder() {
        {
            const std::lock_guard lock(Lock);
            Closing = true;
        }
        ToStart.notify_all();
        for (std::thread& thread : Threads) {
            thread.join();
        }
    }

    // Whether a place can be started now: a thread is free and the results not yet taken fit.
    bool CanStart() const {
        const std::lock_guard lock(Lock);
        return HasRoom();
    }

    // Starts the next place; only when CanStart().
    void Start() {
        {
            const std::lock_guard lock(Lock);
            Waiting.push_back(Started++);
            Results.emplace_back();
            ++Busy;
        }
        ToStart.notify_one();
    }

    // The places started and not yet taken.
    std::size_t InFlight() const {
        const std::lock_guard lock(Lock);
        return Results.size();
    }

    // The result of the oldest place not yet taken, once it is there.
    std::optional<TResult> TakeReady() {
        std::unique_lock lock(Lock);
        if (Results.empty() || !Results.front().Done) {
            return std::nullopt;
        }
        TSlot slot = std::move(Results.front());
        Results.pop_front();
        lock.unlock();
        if (slot.Failure) {
            std::rethrow_exception(slot.Failure);
        }
        return std::move(slot.Result);
    }

    // Waits until the oldest place's result is there, or, with `forRoom`, until a place can be
    // started.
    void Wait(bool forRoom) {
        std::unique_lock lock(Lock);
        Changed.wait(lock, [&] {
            return (!Results.empty() && Results.front().Done) || (forRoom && HasRoom());
        });
    }

private:
    struct TSlot {
        std::optional<TResult> Result;
        std::exception_ptr Failure;
        bool Done = false;
    };

    bool HasRoom() const { return Busy < ThreadCount && Results.size() < Window; }

    void Work() {
        for (;;) {
            std::size_t place = 0;
            {
                std::unique_lock lock(Lock);
                ToStart.wait(lock, [&] { return Closing || !Waiting.empty(); });
                if (Waiting.empty()) {
                    return;
                }
                place = Waiting.front();
                Waiting.pop_front();
            }
            TSlot done;
            try {
                done.Result.emplace(Job(place));
            } catch (...) {
                done.Failure = std::current_exception();
            }
            done.Done = true;
            {
                const std::lock_guard lock(Lock);
                Results[place - Taken()] = std::move(done);
                --Busy;
            }
            Changed.notify_one();
        }
    }

    // The places whose results were taken: those started before the ones still held.
    std::size_t Taken() const { return Started - Results.size(); }

    TJob Job;
    const std::size_t ThreadCount;
    const std::size_t Window;

    mutable std::mutex Lock;
    std::condition_variable ToStart;
    std::condition_variable Changed;
    std::deque<std::size_t> Waiting;
    // One slot for each place started and not yet taken, oldest first.
    std::deque<TSlot> Results;
    std::size_t Started = 0;
    std::size_t Busy = 0;
    bool Closing = false;

    // Last, so that the threads start after everything they use is made.
    std::vector<std::thread> Threads;
};

} // namespace fourmend
