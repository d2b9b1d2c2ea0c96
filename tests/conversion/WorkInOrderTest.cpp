// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WorkInOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fourmend {
namespace {

// Starts every place it can and takes every result, as a run does.
std::vector<int> TakeAll(TWorkInOrder<int>& work, std::size_t places) {
    std::vector<int> taken;
    std::size_t started = 0;
    while (taken.size() < places) {
        while (const auto result = work.TakeReady()) {
            taken.push_back(*result);
        }
        if (started < places && work.CanStart()) {
            work.Start();
            ++started;
        } else if (taken.size() < places) {
            work.Wait(started < places);
        }
    }
    return taken;
}

TEST(WorkInOrder, HandsBackResultsInTheOrderOfThePlacesWhateverOrderTheyEndIn) {
    std::atomic<int> atWork = 0;
    std::atomic<int> mostAtWork = 0;
    TWorkInOrder<int> work(3, [&](std::size_t place) {
        const int now = ++atWork;
        int most = mostAtWork.load();
        while (now > most && !mostAtWork.compare_exchange_weak(most, now)) {
        }
        // Each place of a group of three takes less time than the one before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * (2 - place % 3)));
        --atWork;
        return static_cast<int>(place) * 10;
    });
    const std::vector<int> taken = TakeAll(work, 12);
    ASSERT_EQ(taken.size(), 12u);
    for (std::size_t place = 0; place < taken.size(); ++place) {
        EXPECT_EQ(taken[place], static_cast<int>(place) * 10);
    }
    EXPECT_EQ(mostAtWork.load(), 3);
}

TEST(WorkInOrder, AJobsExceptionIsThrownWhereItsResultIsTakenAfterTheEarlierResults) {
    TWorkInOrder<int> work(4, [](std::size_t place) {
        if (place == 2) {
            throw std::runtime_error("place 2 failed");
        }
        return static_cast<int>(place);
    });
    std::vector<int> taken;
    for (int place = 0; place < 4; ++place) {
        work.Start();
    }
    try {
        for (;;) {
            work.Wait(false);
            while (const auto result = work.TakeReady()) {
                taken.push_back(*result);
            }
        }
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "place 2 failed");
    }
    EXPECT_EQ(taken, (std::vector<int>{0, 1}));
}

// Places with tasks of their own, taken as they end: a slow first place does not hold back the
// results after it, and a task's exception is thrown where its result is taken.
TEST(WorkInOrder, TakesEachPlaceWithATaskOfItsOwnAsItEnds) {
    std::atomic<bool> released = false;
    TWorkInOrder<int> work(3);
    EXPECT_EQ(work.Start([&] {
        while (!released) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 100;
    }),
              0u);
    EXPECT_EQ(work.Start([] { return 101; }), 1u);
    EXPECT_EQ(work.Start([]() -> int { throw std::runtime_error("place 2 failed"); }), 2u);

    std::vector<std::pair<std::size_t, int>> taken;
    bool failed = false;
    while (taken.size() + (failed ? 1 : 0) < 2) {
        work.WaitAny(false);
        try {
            while (auto result = work.TakeAnyReady()) {
                taken.push_back(*result);
            }
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "place 2 failed");
            failed = true;
        }
    }
    EXPECT_EQ(taken, (std::vector<std::pair<std::size_t, int>>{{1, 101}}));
    EXPECT_TRUE(failed);
    EXPECT_EQ(work.InFlight(), 1u); // the first place still works
    released = true;
    work.WaitAny(false);
    EXPECT_EQ(work.TakeAnyReady(), (std::pair<std::size_t, int>{0, 100}));
    EXPECT_EQ(work.InFlight(), 0u);
    EXPECT_TRUE(work.CanStart());
}

} // namespace
} // namespace fourmend
