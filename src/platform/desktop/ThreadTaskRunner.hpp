#pragma once
// The desktop's task runner: a few threads take tasks as they come, so the sheets of a module
// decode side by side while the loop runs on. Destroying it drops the tasks not yet started,
// waits for the running ones and drops every completion not yet run.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/io/TaskRunner.hpp"

namespace dulcora {

class ThreadTaskRunner : public TaskRunner {
public:
    // 0 threads: one per core, at least two and at most eight.
    explicit ThreadTaskRunner(unsigned threads = 0);
    ~ThreadTaskRunner() override;
    ThreadTaskRunner(const ThreadTaskRunner&) = delete;
    ThreadTaskRunner& operator=(const ThreadTaskRunner&) = delete;

    void post(Task task) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override;
    bool runUntil(const std::function<bool()>& done) override;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // a task was queued, or the runner is going
    std::condition_variable m_finished; // a completion is ready
    std::deque<Task> m_tasks;
    std::deque<Completion> m_done;
    std::size_t m_running = 0;
    bool m_stopping = false;
    unsigned m_threadCount;
    std::vector<std::thread> m_threads; // started with the first task
};

} // namespace dulcora
