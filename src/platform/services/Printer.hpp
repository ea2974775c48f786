#pragma once
// Printing the finished cake, in the order the game does it: ask for a job (the print dialog
// shows; the player may cancel, or there may be no printer), learn the printable page size in
// points, add the page bitmaps, send. Both steps complete from poll(), so no dialog ever holds
// up the game loop:
//
//     printer.start([&](std::optional<PrintJob> job) {
//         if (!job) return;                        // cancelled or no printer
//         ... scale the picture to job->pageSize().width ...
//         job->addPage(renderPage(...));           // one bitmap per page
//         printer.send(std::move(*job), {});
//     });
#include "engine/render/Image.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dulcora {

// The printable area of a page, in points (1/72 inch).
struct PageSize {
    double width = 0;
    double height = 0;
};

// A started job: the dialog was accepted. Pages are bitmaps, each printed to fill the page's
// printable area (keeping its proportions).
class PrintJob {
public:
    PrintJob(std::uint64_t ticket, PageSize pageSize) : m_ticket(ticket), m_pageSize(pageSize) {}

    [[nodiscard]] PageSize pageSize() const { return m_pageSize; }
    // Adds one page; pages print in the order added.
    void addPage(Image page) { m_pages.push_back(std::move(page)); }
    [[nodiscard]] const std::vector<Image>& pages() const { return m_pages; }
    // Which printer session the job belongs to; only the printer that made it reads this.
    [[nodiscard]] std::uint64_t ticket() const { return m_ticket; }

private:
    std::uint64_t m_ticket;
    PageSize m_pageSize;
    std::vector<Image> m_pages;
};

class Printer {
public:
    using Started = std::function<void(std::optional<PrintJob>)>;
    using Sent = std::function<void(bool printed)>;

    virtual ~Printer() = default;
    // Shows the print dialog. `started` runs from poll() with the job, or with nothing when
    // the player cancelled or no printer is available.
    virtual void start(Started started) = 0;
    // Prints the job's pages. `sent(true)` from poll() once the printer has taken them;
    // false for a job without pages, one this printer did not start, or any failure.
    virtual void send(PrintJob job, Sent sent) = 0;
    // Runs the completions of finished steps; the game loop calls it once a tick.
    virtual void poll() = 0;
};

} // namespace dulcora
