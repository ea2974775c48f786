/*
 * Answers start() and send() through completions queued in m_ready, so callbacks run from poll()
 * and not inside the call that asked.
 */
#include "platform/headless/HeadlessPrinter.hpp"

#include <utility>

namespace dulcora {

void HeadlessPrinter::start(Started started) {
    ++m_dialogs;
    std::optional<PrintJob> job;
    if (m_page) job.emplace(m_nextTicket++, *m_page);
    m_ready.push_back([started = std::move(started), job = std::move(job)]() mutable {
        if (started) started(std::move(job));
    });
}

void HeadlessPrinter::send(PrintJob job, Sent sent) {
    // Tickets count up from 1, so 0 and numbers not yet handed out are refused.
    const bool ours = m_page && job.ticket() != 0 && job.ticket() < m_nextTicket;
    // The insert comes last, so an empty job does not use up its ticket.
    const bool printed = ours && !job.pages().empty() && m_sent.insert(job.ticket()).second;
    if (printed) {
        if (!m_jobs.empty()) m_jobs.back().pages.clear();
        m_jobs.push_back({job.pages(), job.pages().size(), job.pageSize().width, job.pageSize().height});
    }
    m_ready.push_back([sent = std::move(sent), printed] {
        if (sent) sent(printed);
    });
}

std::vector<Image> HeadlessPrinter::takePages() {
    if (m_jobs.empty()) return {};
    return std::exchange(m_jobs.back().pages, {});
}

void HeadlessPrinter::poll() {
    std::deque<std::function<void()>> ready;
    // Swapped out first: a completion may call start() or send(), and what that queues waits for
    // the next poll().
    ready.swap(m_ready);
    for (auto& completion : ready) completion();
}

} // namespace dulcora
