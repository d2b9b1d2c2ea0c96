// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace fourmend {

// Does a job for the places 0, 1, 2... of a sequence on threads of its own, up to a given number
// at once, and hands the results back to the caller's thread in the order of the places, whatever
// order the jobs end in. The caller starts each place and takes each result, so that it alone
// decides when to stop starting and sees every result in order; a job that throws has its
// exception thrown again where its result is taken. A job that waits for an earlier place to be
// done never holds up that place: a place is started only on a free thread, in order.
// Work whose results are needed in another order than it is started (a folder walk that starts
// folders ahead of where it is) gives each place a task of its own and takes each result as soon
// as it is done, by TakeAnyReady().
template <typename TResult> class TWorkInOrder {
public:
    using TJob = std::function<TResult(std::size_t place)>;
    using TTask = std::function<TResult()>;

    // Without a job, each place is started with a task of its own.
    TWorkInOrder(std::size_t threads, TJob job = {})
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

    // Starts the next place, with the job or with `task`; only when CanStart(). Returns the place.
    std::size_t Start(TTask task = {}) {
        std::size_t place = 0;
        {
            const std::lock_guard lock(Lock);
            place = Started++;
            Waiting.push_back({place, std::move(task)});
            Results.emplace_back();
            ++Busy;
        }
        ToStart.notify_one();
        return place;
    }

    // The places started and not yet taken.
    std::size_t InFlight() const {
        const std::lock_guard lock(Lock);
        return static_cast<std::size_t>(std::count_if(
            Results.begin(), Results.end(), [](const TSlot& slot) { return !slot.TakenEarly; }));
    }

    // The result of the oldest place not yet taken, once it is there.
    std::optional<TResult> TakeReady() {
        std::unique_lock lock(Lock);
        if (Results.empty() || !Results.front().Done) {
            return std::nullopt;
        }
        TSlot slot = std::move(Results.front());
        Results.pop_front();
        DropTaken();
        lock.unlock();
        if (slot.Failure) {
            std::rethrow_exception(slot.Failure);
        }
        return std::move(slot.Result);
    }

    // The place and result of some place done and not yet taken, oldest first, if any.
    std::optional<std::pair<std::size_t, TResult>> TakeAnyReady() {
        std::unique_lock lock(Lock);
        const auto done = std::find_if(Results.begin(), Results.end(), [](const TSlot& slot) {
            return slot.Done && !slot.TakenEarly;
        });
        if (done == Results.end()) {
            return std::nullopt;
        }
        const std::size_t place = Taken() + static_cast<std::size_t>(done - Results.begin());
        TSlot slot = std::move(*done);
        done->TakenEarly = true;
        DropTaken();
        lock.unlock();
        if (slot.Failure) {
            std::rethrow_exception(slot.Failure);
        }
        return std::pair<std::size_t, TResult>(place, std::move(*slot.Result));
    }

    // Waits until some place is done and not yet taken, or, with `forRoom`, until a place can be
    // started.
    void WaitAny(bool forRoom) {
        std::unique_lock lock(Lock);
        Changed.wait(lock, [&] { return ReadyCount > 0 || (forRoom && HasRoom()); });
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
        // Taken by TakeAnyReady() while an older place was still held.
        bool TakenEarly = false;
    };

    struct TWaiting {
        std::size_t Place;
        TTask Task;
    };

    bool HasRoom() const { return Busy < ThreadCount && Results.size() < Window; }

    // Drops the slots at the front that were taken out of order; counts what is done and held.
    void DropTaken() {
        while (!Results.empty() && Results.front().TakenEarly) {
            Results.pop_front();
        }
        ReadyCount = static_cast<std::size_t>(
            std::count_if(Results.begin(), Results.end(),
                          [](const TSlot& slot) { return slot.Done && !slot.TakenEarly; }));
    }

    void Work() {
        for (;;) {
            std::size_t place = 0;
            TTask task;
            {
                std::unique_lock lock(Lock);
                ToStart.wait(lock, [&] { return Closing || !Waiting.empty(); });
                if (Waiting.empty()) {
                    return;
                }
                place = Waiting.front().Place;
                task = std::move(Waiting.front().Task);
                Waiting.pop_front();
            }
            TSlot done;
            try {
                done.Result.emplace(task ? task() : Job(place));
            } catch (...) {
                done.Failure = std::current_exception();
            }
            done.Done = true;
            {
                const std::lock_guard lock(Lock);
                Results[place - Taken()] = std::move(done);
                --Busy;
                ++ReadyCount;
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
    std::deque<TWaiting> Waiting;
    // One slot for each place started and not yet taken, oldest first.
    std::deque<TSlot> Results;
    std::size_t Started = 0;
    std::size_t Busy = 0;
    // The places done and not yet taken.
    std::size_t ReadyCount = 0;
    bool Closing = false;

    // Last, so that the threads start after everything they use is made.
    std::vector<std::thread> Threads;
};

} // namespace fourmend
