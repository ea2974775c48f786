/*
 * Queues the completion of each dialog and print job, recording accepted jobs at once, and runs
 * the callbacks only when polled.
 */
#include "platform/headless/HeadlessPrinter.hpp"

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
    const bool ours = m_page && job.ticket() != 0 && job.ticket() < m_nextTicket;
    // The insert is tested last, so a job with no pages does not use up its ticket.
    const bool printed = ours && !job.pages().empty() && m_sent.insert(job.ticket()).second;
    if (printed) m_jobs.push_back({job.pages(), job.pageSize().width, job.pageSize().height});
    m_ready.push_back([sent = std::move(sent), printed] {
        if (sent) sent(printed);
    });
}

void HeadlessPrinter::poll() {
    // Callbacks may queue more work; it lands in the emptied member and waits for the next poll.
    std::deque<std::function<void()>> ready;
    ready.swap(m_ready);
    for (auto& completion : ready) completion();
}

} // namespace dulcora
