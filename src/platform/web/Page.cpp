#include "platform/web/Page.hpp"

#include <emscripten.h>

namespace dulcora {

namespace {

// The JavaScript in EM_JS blocks is not C++: the formatter must leave it as written.
// clang-format off
// Data packages the page is still downloading (a recipe's art comes after the first screen),
// and how many have arrived so far.
EM_JS(int, dulcora_packages_pending, (), { return Module.dulcoraPending | 0; });
EM_JS(int, dulcora_package_arrivals, (), { return Module.dulcoraArrivals | 0; });

EM_JS(void, dulcora_page_event, (const char* what, const char* detail), {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(what), UTF8ToString(detail));
});
// clang-format on

bool g_missing = false; // a file was missing while packages were still downloading

} // namespace

void fileMissingWhileDownloading() {
    if (dulcora_packages_pending() != 0) g_missing = true;
}

void pageEvent(const char* what, const std::string& detail) { dulcora_page_event(what, detail.c_str()); }

void stopPageLoop() { emscripten_cancel_main_loop(); }

namespace {

// Runs `task`; false (its result dropped) when it missed a file that is still downloading.
bool runOnce(TaskRunner::Task& task, TaskRunner::Completion& completion) {
    g_missing = false;
    completion = task ? task() : TaskRunner::Completion();
    const bool missed = g_missing && dulcora_packages_pending() != 0;
    g_missing = false;
    return !missed;
}

} // namespace

void PageTaskRunner::poll() {
    // A package arrived (or all have): the waiting tasks try again, before the rest, in order.
    const int arrivals = dulcora_package_arrivals();
    if (!m_waiting.empty() && (arrivals != m_arrivals || dulcora_packages_pending() == 0)) {
        while (!m_waiting.empty()) {
            m_tasks.push_front(std::move(m_waiting.back()));
            m_waiting.pop_back();
        }
    }
    m_arrivals = arrivals;
    if (!m_tasks.empty()) {
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        Completion completion;
        if (runOnce(task, completion)) m_done.push_back(std::move(completion));
        else m_waiting.push_back(std::move(task));
    }
    // Only those due now: completions posting more tasks must not keep this poll going.
    std::deque<Completion> due;
    due.swap(m_done);
    for (Completion& completion : due)
        if (completion) completion();
}

bool PageTaskRunner::runUntil(const std::function<bool()>& done) {
    while (!done() && (!m_tasks.empty() || !m_done.empty())) poll();
    return done();
}

} // namespace dulcora
