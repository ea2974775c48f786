#pragma once
// Printing on a Linux desktop, always through a dialog the player sees: the desktop's own print
// dialog through xdg-desktop-portal where one answers; else GTK's print dialog, shown by the
// helper program dulcora-print-dialog (only with a display); else nothing is printed. Any answer
// of the portal is final. Pages travel as a PDF made here. Dialogs and spooling run on a worker
// thread; completions come from poll().
#include "platform/desktop/Pdf.hpp"
#include "platform/desktop/Worker.hpp"
#include "platform/services/Printer.hpp"

#include <map>
#include <optional>
#include <string>

namespace dulcora {

class DesktopPrinter final : public Printer {
public:
    struct Options {
        bool usePortal = true;
        std::string busAddress;                           // empty: the session bus
        std::string printDialog = "dulcora-print-dialog"; // the GTK dialog helper
        std::string parentWindow; // the game's window ("x11:<hex id>"), so dialogs stay above it
        std::string appId;        // the desktop file's id, for the portal's host registry
        bool verbose = false;
    };

    // Where a started job goes, and how its pages lie on the paper.
    struct Target {
        bool portal = false;
        std::uint32_t portalToken = 0;
        std::string gtkSettings; // what the GTK dialog chose, in a temporary file
        PdfLayout layout;
    };

    DesktopPrinter();
    explicit DesktopPrinter(Options options);
    ~DesktopPrinter() override;
    DesktopPrinter(const DesktopPrinter&) = delete;
    DesktopPrinter& operator=(const DesktopPrinter&) = delete;

    void start(Started started) override;
    void send(PrintJob job, Sent sent) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const { return m_worker.pending(); }
    // The game's window, once it is open: later dialogs are put above it.
    void setParentWindow(std::string handle) { m_options.parentWindow = std::move(handle); }

private:
    Options m_options;
    std::uint64_t m_nextTicket = 1;
    std::map<std::uint64_t, Target> m_targets; // started, not yet sent (loop thread only)
    Worker m_worker;
};

} // namespace dulcora
