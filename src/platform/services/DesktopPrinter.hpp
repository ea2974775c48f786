#pragma once
// Printing on a Linux desktop: the desktop's own print dialog through xdg-desktop-portal where
// one answers; else straight to the default CUPS printer with `lp` (no default printer: the job
// does not start). Pages travel as a PDF made here. Dialogs and spooling run on a worker
// thread; completions come from poll().
#include "platform/services/Pdf.hpp"
#include "platform/services/Printer.hpp"
#include "platform/services/Worker.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dulcora {

class DesktopPrinter final : public Printer {
public:
    struct Options {
        bool usePortal = true;
        std::string busAddress; // empty: the session bus
        std::string lpstat = "lpstat";
        std::string lpoptions = "lpoptions";
        std::string lp = "lp";
        bool verbose = false;
    };

    // Where a started job goes, and how its pages lie on the paper.
    struct Target {
        bool portal = false;
        std::uint32_t portalToken = 0;
        std::string printer; // CUPS destination
        PdfLayout layout;
    };

    DesktopPrinter();
    explicit DesktopPrinter(Options options);

    void start(Started started) override;
    void send(PrintJob job, Sent sent) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const { return m_worker.pending(); }

    // The default destination named by `lpstat -d` output, if any (and if it is a sane name).
    [[nodiscard]] static std::optional<std::string> parseDefaultPrinter(std::string_view lpstatOutput);
    // The paper of the default PageSize or media in `lpoptions -l` output; A4 when unknown.
    [[nodiscard]] static PageSize parsePaper(std::string_view lpoptionsOutput);

private:
    Options m_options;
    std::uint64_t m_nextTicket = 1;
    std::map<std::uint64_t, Target> m_targets; // started, not yet sent (loop thread only)
    Worker m_worker;
};

} // namespace dulcora
