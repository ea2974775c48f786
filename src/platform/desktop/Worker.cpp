/*
 * Runs posted jobs one at a time on a single thread and keeps their completions until poll() runs
 * them on its caller's thread. The mutex guards the queues and the running count, and is released
 * while a job or a completion runs.
 */
#include "platform/desktop/Worker.hpp"

namespace dulcora {

Worker::~Worker() {
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void Worker::post(Job job) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    if (!m_thread.joinable()) m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    m_wake.notify_one();
}

void Worker::poll() {
    std::deque<Completion> done;
    {
        std::lock_guard lock(m_mutex);
        done.swap(m_done);
    }
    // Outside the lock: a completion may post the next job.
    for (Completion& completion : done)
        if (completion) completion();
}

std::size_t Worker::pending() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size() + m_running + m_done.size();
}

void Worker::run(std::stop_token stop) {
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); })) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set in the same lock hold as the pop, so pending() does not dip while the job
            // changes hands.
            m_running = 1;
        }
        Completion completion = job(stop);
        std::lock_guard lock(m_mutex);
        m_running = 0;
        // After a stop request the completion is dropped instead of queued.
        if (stop.stop_requested()) return;
        m_done.push_back(std::move(completion));
    }
}

} // namespace dulcora
