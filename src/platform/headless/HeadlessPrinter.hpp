#pragma once
// The printer without a desktop (tests, the automation driver): either every print dialog is
// cancelled, or a printer with a fixed printable page size accepts every job and records it.
#include "platform/services/Printer.hpp"

#include "engine/io/RecentList.hpp"

#include <deque>
#include <set>

namespace dulcora {

class HeadlessPrinter final : public Printer {
public:
    struct Record {
        // The pages of the newest job, until they are taken; earlier jobs keep only the count.
        std::vector<Image> pages;
        std::size_t pageCount = 0;
        double pageWidth = 0;
        double pageHeight = 0;
    };

    // A printer whose dialog is always cancelled.
    [[nodiscard]] static HeadlessPrinter cancelling() { return HeadlessPrinter(std::nullopt); }
    // A printer that accepts jobs on pages of `width` x `height` points.
    HeadlessPrinter(double width, double height) : HeadlessPrinter(PageSize{width, height}) {}

    void start(Started started) override;
    void send(PrintJob job, Sent sent) override;
    void poll() override;

    // The last jobs printed, oldest first (a bounded record: a page is megabytes).
    [[nodiscard]] const RecentList<Record>& jobs() const { return m_jobs; }
    // The newest job's pages, handed over and let go.
    [[nodiscard]] std::vector<Image> takePages();
    // Print dialogs shown so far, cancelled ones included.
    [[nodiscard]] int dialogsShown() const { return m_dialogs; }

private:
    explicit HeadlessPrinter(std::optional<PageSize> page) : m_page(page) {}

    std::optional<PageSize> m_page;
    std::uint64_t m_nextTicket = 1;
    std::set<std::uint64_t> m_sent; // a job prints once
    std::deque<std::function<void()>> m_ready;
    RecentList<Record> m_jobs;
    int m_dialogs = 0;
};

} // namespace dulcora
