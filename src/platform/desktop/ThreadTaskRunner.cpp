/*
 * Runs queued tasks on a small pool of threads and hands their completions to whoever calls
 * poll(). Under one mutex a task goes from m_tasks to being counted in m_running, and its
 * completion then lands in m_done. Tasks and completions themselves run with the mutex released.
 */
#include "platform/desktop/ThreadTaskRunner.hpp"

#include <algorithm>

namespace dulcora {

ThreadTaskRunner::ThreadTaskRunner(unsigned threads)
    : m_threadCount(threads ? threads : std::clamp(std::thread::hardware_concurrency(), 2u, 8u)) {}

ThreadTaskRunner::~ThreadTaskRunner() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void ThreadTaskRunner::post(Task task) {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    // A thread is added only when the work outnumbers the threads. With two threads, one task
    // running and this one queued, 2 < 2 fails and the idle thread takes it; with both busy, 2 < 3
    // starts a third if m_threadCount allows.
    if (m_threads.size() < m_threadCount && m_threads.size() < m_tasks.size() + m_running)
        m_threads.emplace_back([this] { run(); });
    m_wake.notify_one();
}

void ThreadTaskRunner::poll() {
    std::deque<Completion> done;
    {
        std::lock_guard lock(m_mutex);
        done.swap(m_done);
    }
    // Outside the lock: a completion may post the next task.
    for (Completion& completion : done)
        if (completion) completion();
}

std::size_t ThreadTaskRunner::pending() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size() + m_running + m_done.size();
}

bool ThreadTaskRunner::runUntil(const std::function<bool()>& done) {
    while (!done()) {
        {
            std::unique_lock lock(m_mutex);
            // With nothing queued, running or finished, no completion is on its way and the wait
            // below might never end.
            if (m_tasks.empty() && m_running == 0 && m_done.empty()) break;
            m_finished.wait(lock, [this] { return !m_done.empty(); });
        }
        poll();
    }
    return done();
}

void ThreadTaskRunner::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_stopping) return;
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        ++m_running;
        lock.unlock();
        Completion completion = task ? task() : Completion();
        task = nullptr; // what it captured goes on this thread, before the loop hears of it
        lock.lock();
        // Shares one lock hold with the push below, so pending() cannot miss a task between the
        // two.
        --m_running;
        if (m_stopping) {
            lock.unlock(); // the dropped completion's captures go outside the lock
            return;
        }
        m_done.push_back(std::move(completion));
        m_finished.notify_all();
    }
}

} // namespace dulcora
