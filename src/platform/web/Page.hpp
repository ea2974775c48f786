#pragma once
// What the program asks of the page around it (page.js): whether data packages are still
// downloading, the loop's tasks held back meanwhile, the page's panels, and its animation frames.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "engine/io/TaskRunner.hpp"

namespace dulcora {

// Tells the page something happened ("started", "firstFrame", "ended", "error" ...); page.js
// shows its panels from these.
void pageEvent(const char* what, const std::string& detail = {});

// Stops the animation frames the program's loop runs on; the program stays loaded.
void stopPageLoop();

// A file the program asked for was not there while data packages were still downloading: it
// may be in one of them (PageFiles says so; the task that asked is tried again later).
void fileMissingWhileDownloading();

// The loop's own tasks, one per frame, on the loop itself. A recipe's data comes after the
// first screen: a task that looked for a file still on its way (a recipe chosen in the menu's
// first seconds) waits, and runs again as each package arrives, while the other tasks go on.
// Tasks touch nothing but what they were given, so running one again is safe.
class PageTaskRunner final : public TaskRunner {
public:
    void post(Task task) override { m_tasks.push_back(std::move(task)); }
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return m_tasks.size() + m_done.size() + m_waiting.size(); }
    // Runs what can run now; tasks waiting for a download cannot make `done` hold meanwhile.
    bool runUntil(const std::function<bool()>& done) override;

private:
    std::deque<Task> m_tasks, m_waiting;
    std::deque<Completion> m_done;
    int m_arrivals = -1; // packages arrived when the waiting tasks last tried
};

} // namespace dulcora
