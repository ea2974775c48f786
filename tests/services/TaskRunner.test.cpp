// The task runners: completions on the loop's thread, tasks side by side on the desktop, a
// runner going away with work still queued.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/desktop/ThreadTaskRunner.hpp"

using namespace dulcora;

TEST(ThreadTaskRunner, TasksRunSideBySideAndCompletionsRunOnThePollingThread) {
    // With fewer than three tasks running at once, the first would sit in wait_for until the 10
    // seconds are up and report together as false.
    ThreadTaskRunner tasks(3);
    // Each task waits until all three are running: it only finishes if they run at once.
    std::mutex mutex;
    std::condition_variable cv;
    int started = 0;
    // Unlike started, this needs no lock, because only the completions touch it and they run on
    // the polling thread.
    std::vector<std::thread::id> completedOn;
    for (int i = 0; i < 3; ++i)
        tasks.post([&]() -> TaskRunner::Completion {
            std::unique_lock lock(mutex);
            ++started;
            cv.notify_all();
            const bool together = cv.wait_for(lock, std::chrono::seconds(10), [&] { return started == 3; });
            // The flag together is copied because it is a local of the task and gone by the time
            // the completion runs.
            return [&, together] {
                EXPECT_TRUE(together);
                completedOn.push_back(std::this_thread::get_id());
            };
        });
    EXPECT_TRUE(tasks.runUntil([&] { return completedOn.size() == 3; }));
    for (auto id : completedOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(tasks.pending(), 0u);
}

TEST(ThreadTaskRunner, ACompletionMayPostTheNextTask) {
    ThreadTaskRunner tasks(1);
    std::vector<int> order;
    tasks.post([&]() -> TaskRunner::Completion {
        return [&] {
            order.push_back(1);
            // At this point order holds one entry, so runUntil must go on to the newly posted task
            // before its condition is met.
            tasks.post([&]() -> TaskRunner::Completion { return [&] { order.push_back(2); }; });
        };
    });
    EXPECT_TRUE(tasks.runUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(tasks.runUntil([] { return false; })) << "nothing left to wait for";
}

TEST(ThreadTaskRunner, GoingAwayWaitsForTheRunningTaskAndDropsTheRest) {
    std::atomic<int> ran{0};
    std::atomic<bool> running{false};
    bool completed = false;
    {
        ThreadTaskRunner tasks(1);
        for (int i = 0; i < 5; ++i)
            tasks.post([&]() -> TaskRunner::Completion {
                running = true;
                // Until the runner is going away (it has dropped the queued four), however
                // long the machine takes to get there: a fixed sleep let the next task start.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (tasks.pending() > 1 && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ran;
                return [&] { completed = true; };
            });
        while (!running) std::this_thread::yield();
    }
    EXPECT_EQ(ran.load(), 1) << "the running task finished, the queued ones never started";
    EXPECT_FALSE(completed) << "no completion runs once the runner is gone";
}
