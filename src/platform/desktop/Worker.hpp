#pragma once
// A background thread for the few jobs that must wait on the desktop (a file dialog, a print
// dialog, a helper program) while the game loop runs on. Jobs run one after another; each
// returns a completion that runs on the loop's thread at its next poll(). Destroying the
// worker asks the running job to stop (jobs check their stop token often), drops queued jobs
// and waits for the thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace dulcora {

class Worker {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion(std::stop_token)>;

    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues `job`; the thread starts with the first job.
    void post(Job job);
    // Runs, on the caller's thread, the completions of jobs finished so far, in order.
    void poll();
    // Jobs queued, running, or finished with their completion not yet run.
    [[nodiscard]] std::size_t pending() const;

private:
    void run(std::stop_token stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Job> m_jobs;
    std::deque<Completion> m_done;
    std::size_t m_running = 0;
    std::jthread m_thread; // last: stopped and joined before the queues go
};

} // namespace dulcora
