#pragma once
// Work that must not hold up the loop (reading and decoding art, waiting on a dialog) is
// posted as a task. A task returns a completion, which always runs on the loop's thread, at a
// later poll(): that is where results are handed over, so tasks never touch the game's state.
// The desktop runs tasks on threads, side by side; a target without threads runs them on the
// loop itself, a few per poll, so the work is spread across frames.
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace dulcora {

class TaskRunner {
public:
    using Completion = std::function<void()>;
    using Task = std::function<Completion()>;

    virtual ~TaskRunner() = default;
    // Queues `task`. It may run on another thread at the same time as other tasks, so it must
    // use only what it captured by value and what is safe to share (an AssetSource).
    virtual void post(Task task) = 0;
    // On the loop: runs the completions of the tasks finished so far, in the order they
    // finished. A completion may post more tasks.
    virtual void poll() = 0;
    // Tasks queued, running, or finished with their completion not yet run.
    [[nodiscard]] virtual std::size_t pending() const = 0;
    // Polls until `done` holds, or until nothing is pending that could still make it hold;
    // returns `done()`. It blocks, so it is for start-up, tools and tests, never for a
    // completion or a frame.
    virtual bool runUntil(const std::function<bool()>& done) = 0;
};

// Runs tasks on the loop's own thread: each poll runs up to `tasksPerPoll` queued tasks and
// then the completions that are due, so a long load is spread over several frames.
class InlineTaskRunner : public TaskRunner {
public:
    explicit InlineTaskRunner(std::size_t tasksPerPoll = 1) : m_tasksPerPoll(tasksPerPoll ? tasksPerPoll : 1) {}

    void post(Task task) override { m_tasks.push_back(std::move(task)); }

    void poll() override {
        for (std::size_t i = 0; i < m_tasksPerPoll && !m_tasks.empty(); ++i) {
            Task task = std::move(m_tasks.front());
            m_tasks.pop_front();
            Completion completion = task ? task() : Completion();
            m_done.push_back(std::move(completion));
        }
        // Only those due now: completions posting more tasks must not keep this poll going.
        std::deque<Completion> due;
        due.swap(m_done);
        for (Completion& completion : due)
            if (completion) completion();
    }

    [[nodiscard]] std::size_t pending() const override { return m_tasks.size() + m_done.size(); }

    bool runUntil(const std::function<bool()>& done) override {
        while (!done() && pending() > 0) poll();
        return done();
    }

private:
    std::size_t m_tasksPerPoll;
    std::deque<Task> m_tasks;
    std::deque<Completion> m_done;
};

} // namespace dulcora
