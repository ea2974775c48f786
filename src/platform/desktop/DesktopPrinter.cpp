/*
 * Prints in two steps, each a job on the worker: start() shows a dialog and send() turns the pages
 * into a PDF and prints it. The desktop portal is tried first and the GTK helper program only when
 * the portal is unavailable. An accepted dialog becomes a Target, kept in m_targets under a ticket
 * that the PrintJob carries back to send(). The map and ticket counter are used only on the
 * caller's thread or in completions run by poll(), while worker jobs get copies, so no lock is
 * needed here.
 */
#include "platform/desktop/DesktopPrinter.hpp"

#include "platform/desktop/ChildProcess.hpp"
#include "platform/desktop/Portal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace dulcora {

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 210 mm gives about 595.276 points.
constexpr double pointsPerMm = 72.0 / 25.4;
constexpr PageSize a4{595.276, 841.89};
// A page setup that names no paper: a quarter inch all round keeps the picture clear of the
// unprintable edges of common printers.
constexpr double defaultMargin = 18.0;

// An empty target means that nothing may be printed; way is only wording for the log.
struct StartOutcome {
    std::optional<DesktopPrinter::Target> target;
    const char* way = "none";
};

// Takes the same margin off all four sides: A4 with 18 points leaves an area of 559.276 by 805.89.
PdfLayout layoutWithMargin(PageSize paper, double margin) {
    return {paper.width, paper.height, margin, margin, paper.width - 2 * margin, paper.height - 2 * margin};
}

// The paper as the portal's page setup describes it (millimetres), turned as it will print.
PdfLayout layoutFromPageSetup(GVariant* setup) {
    double width = 0, height = 0, top = 0, bottom = 0, left = 0, right = 0;
    // Without a usable paper size the margins mean nothing either, so the whole setup falls back
    // to A4.
    if (!lookupDouble(setup, "Width", width) || !lookupDouble(setup, "Height", height) || width <= 0 || height <= 0)
        return layoutWithMargin(a4, defaultMargin);
    (void)lookupDouble(setup, "MarginTop", top);
    (void)lookupDouble(setup, "MarginBottom", bottom);
    (void)lookupDouble(setup, "MarginLeft", left);
    (void)lookupDouble(setup, "MarginRight", right);
    const std::string orientation = lookupString(setup, "Orientation");
    if (orientation == "landscape" || orientation == "reverse_landscape") {
        // The margins go a quarter turn clockwise with the sheet. For 210 x 297 mm with top 10,
        // bottom 20, left 5 and right 15, the result is 297 x 210 with top 5, left 20, bottom 15
        // and right 10, leaving an area of 267 x 190.
        std::swap(width, height);
        const double oldTop = top;
        top = left;
        left = bottom;
        bottom = right;
        right = oldTop;
    }
    PdfLayout layout{width * pointsPerMm,
                     height * pointsPerMm,
                     left * pointsPerMm,
                     top * pointsPerMm,
                     (width - left - right) * pointsPerMm,
                     (height - top - bottom) * pointsPerMm};
    // Margins that are negative or leave no room are dropped, and the full sheet is used.
    if (layout.areaWidth <= 0 || layout.areaHeight <= 0 || layout.areaLeft < 0 || layout.areaTop < 0)
        return layoutWithMargin({layout.paperWidth, layout.paperHeight}, 0);
    return layout;
}

// The job's title; the desktop's dialog may show it, and the print queue names the job by it.
constexpr const char* jobTitle = "Dulcora";

// The two null arguments become empty dictionaries, so no print settings or page setup are
// suggested to the dialog. g_variant_new uses up the builder, which needs no clearing.
GVariant* preparePrintParams(const std::string& token, const std::string& parentWindow) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    return g_variant_new("(ssa{sv}a{sv}a{sv})", parentWindow.c_str(), jobTitle, nullptr, nullptr, &options);
}

GVariant* printParams(const std::string& token, const std::string& parentWindow, std::uint32_t printToken) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    // Ties this call to the dialog already accepted in PreparePrint.
    g_variant_builder_add(&options, "{sv}", "token", g_variant_new_uint32(printToken));
    // The 0 is an index into the descriptor list sent with the call, not a descriptor;
    // sendViaPortal puts exactly one in that list.
    return g_variant_new("(ssha{sv})", parentWindow.c_str(), jobTitle, 0, &options);
}

// Nothing when the portal is not there; a target or a cancelled dialog when it answered.
std::optional<StartOutcome> startViaPortal(const DesktopPrinter::Options& options, std::stop_token stop) {
    auto session = PortalSession::connect(options.busAddress, stop, options.appId);
    if (!session) return std::nullopt;
    // The parameters are built in a callback because the session supplies the request token.
    const auto reply = session->request(
        "org.freedesktop.portal.Print", "PreparePrint",
        [&](const std::string& token) { return preparePrintParams(token, options.parentWindow); }, stop);
    // Only a missing portal lets another way be tried: a dialog closed with Escape (response 2)
    // is a cancel, and must not end up on the default printer.
    if (reply.answer == PortalSession::Answer::Unavailable) return std::nullopt;
    // From here the portal has answered, so each return gives a StartOutcome and the GTK dialog is
    // not tried.
    StartOutcome started{std::nullopt, "portal"};
    if (reply.answer != PortalSession::Answer::Done) return started;
    DesktopPrinter::Target target;
    target.portal = true;
    // Without the token the later Print call could not refer to this dialog, so the job counts as
    // not started.
    if (!g_variant_lookup(reply.results.get(), "token", "u", &target.portalToken)) return started;
    GVariant* setup = g_variant_lookup_value(reply.results.get(), "page-setup", G_VARIANT_TYPE_VARDICT);
    target.layout = layoutFromPageSetup(setup);
    // The lookup returned a reference of our own, which must be released.
    if (setup) g_variant_unref(setup);
    started.target = target;
    return started;
}

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// An empty file for the helper to write the chosen settings into; empty on failure.
std::string settingsFile() {
    const std::string pattern = (std::filesystem::temp_directory_path() / "dulcora-print-XXXXXX.ini").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The 4 is the length of ".ini": mkostemps replaces the X's before that suffix in place, which
    // is why the name sits in a writable buffer with its own terminator.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return {};
    ::close(fd);
    // The file stays on disk and the caller must remove it.
    return name.data();
}

// "paperWidth paperHeight left top areaWidth areaHeight" in points, as the helper prints it.
std::optional<PdfLayout> parseLayout(const std::string& line) {
    std::istringstream in(line);
    PdfLayout l;
    if (!(in >> l.paperWidth >> l.paperHeight >> l.areaLeft >> l.areaTop >> l.areaWidth >> l.areaHeight))
        return std::nullopt;
    // The half point of slack lets rounded numbers through: on paper 595.276 wide, left 18 plus
    // width 577.5 is 595.5 and passes. The upper bound, 14400 points, is 200 inches.
    const bool sane = l.paperWidth > 0 && l.paperHeight > 0 && l.areaWidth > 0 && l.areaHeight > 0 && l.areaLeft >= 0 &&
                      l.areaTop >= 0 && l.areaLeft + l.areaWidth <= l.paperWidth + 0.5 &&
                      l.areaTop + l.areaHeight <= l.paperHeight + 0.5 && l.paperWidth < 14400 && l.paperHeight < 14400;
    if (!sane) return std::nullopt;
    return l;
}

// GTK's print dialog, in the helper program. Without a display there is no dialog to show,
// and so nothing is printed: a tap on print never reaches a printer unseen.
StartOutcome startViaGtk(const DesktopPrinter::Options& options, std::stop_token stop) {
    if (!hasDisplay()) return {std::nullopt, "none (no display)"};
    const std::string settings = settingsFile();
    if (settings.empty()) return {std::nullopt, "none (no temporary file)"};
    std::vector<std::string> argv = {options.printDialog, "ask", "--settings-out", settings};
    if (!options.parentWindow.empty()) {
        argv.push_back("--parent");
        argv.push_back(options.parentWindow);
    }
    ChildOptions child;
    child.captureOutput = true;
    child.maxOutput = 4096;
    const ChildResult result = runChild(argv, stop, child);
    // A layout is read only after exit code 0. A cancel, a signal, a stop or an unreadable line
    // all leave it empty and take the same way out.
    std::optional<PdfLayout> layout = result.succeeded() ? parseLayout(result.output) : std::nullopt;
    if (!layout) {
        ::unlink(settings.c_str());
        // Only the log wording differs here; in both cases there is no target.
        return {std::nullopt, result.state == ChildResult::State::NotStarted ? "none (no print dialog helper)" : "gtk"};
    }
    DesktopPrinter::Target target;
    // The target now answers for the settings file, which send() or the destructor deletes.
    target.gtkSettings = settings;
    target.layout = *layout;
    return {target, "gtk"};
}

// An unnamed temporary file holding `bytes`, positioned at its start; -1 on failure.
int anonymousFile(const std::vector<std::uint8_t>& bytes, std::string* keepPath) {
    // With keepPath the file keeps its name instead, and the caller must close the descriptor and
    // remove the file.
    const std::string pattern = (std::filesystem::temp_directory_path() / "dulcora-print-XXXXXX.pdf").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t done = 0;
    // One write may take only part of the data, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.data());
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    // Once unlinked, the data lives as long as a descriptor to it is open, so nothing is left to
    // clean up.
    if (keepPath) *keepPath = name.data();
    else ::unlink(name.data());
    return fd;
}

// Opens a fresh session, since the one from startViaPortal is gone; the portal's token links the
// two steps.
bool sendViaPortal(const DesktopPrinter::Options& options, const DesktopPrinter::Target& target,
                   const std::vector<std::uint8_t>& pdf, std::stop_token stop) {
    const int fd = anonymousFile(pdf, nullptr);
    if (fd < 0) return false;
    auto session = PortalSession::connect(options.busAddress, stop, options.appId);
    if (!session) {
        ::close(fd);
        return false;
    }
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1); // takes the descriptor
    const auto reply = session->request(
        "org.freedesktop.portal.Print", "Print",
        [&](const std::string& token) { return printParams(token, options.parentWindow, target.portalToken); }, stop,
        fds);
    // Frees the list and closes the descriptor in it, so this has to wait until the request is
    // over.
    g_object_unref(fds);
    return reply.answer == PortalSession::Answer::Done;
}

// The helper opens the PDF by name, so the file must stay until runChild returns. By then the
// helper has ended, also after a stop. The settings file is left for send() to delete.
bool sendViaGtk(const DesktopPrinter::Options& options, const DesktopPrinter::Target& target,
                const std::vector<std::uint8_t>& pdf, std::stop_token stop) {
    std::string path;
    const int fd = anonymousFile(pdf, &path);
    if (fd < 0) return false;
    ::close(fd);
    const ChildResult result =
        runChild({options.printDialog, "print", "--settings", target.gtkSettings, "--pdf", path}, stop);
    ::unlink(path.c_str());
    return result.succeeded();
}

} // namespace

DesktopPrinter::DesktopPrinter() : DesktopPrinter(Options{}) {}

DesktopPrinter::DesktopPrinter(Options options) : m_options(std::move(options)) {}

DesktopPrinter::~DesktopPrinter() {
    // Dialogs accepted but never printed leave their settings behind.
    for (const auto& [ticket, target] : m_targets)
        if (!target.gtkSettings.empty()) ::unlink(target.gtkSettings.c_str());
}

// Shows the dialog on the worker and reports through started: a PrintJob when the user accepted,
// nothing otherwise.
void DesktopPrinter::start(Started started) {
    const std::uint64_t ticket = m_nextTicket++;
    m_worker.post([this, options = m_options, ticket, started = std::move(started)](std::stop_token stop) {
        // An empty optional means there was no portal answer; a cancelled dialog is a StartOutcome
        // without a target and ends the search.
        std::optional<StartOutcome> viaPortal = options.usePortal ? startViaPortal(options, stop) : std::nullopt;
        const StartOutcome outcome = viaPortal ? *viaPortal : startViaGtk(options, stop);
        if (options.verbose)
            std::cerr << "dulcora: print dialog via " << outcome.way << ": "
                      << (outcome.target ? "started" : "not started") << '\n';
        // Runs on the loop's thread; `this` outlives it, as the worker is our member.
        return Worker::Completion([this, ticket, target = outcome.target, started] {
            std::optional<PrintJob> job;
            if (target) {
                // Stored before the callback runs, so started may call send() at once.
                m_targets.emplace(ticket, *target);
                // The job's pages get the size of the printable area, not of the whole paper.
                job.emplace(ticket, PageSize{target->layout.areaWidth, target->layout.areaHeight});
            }
            if (started) started(std::move(job));
        });
    });
}

// Prints a job and reports through sent. An unknown or already used ticket finds no target, so the
// answer is false.
void DesktopPrinter::send(PrintJob job, Sent sent) {
    const auto it = m_targets.find(job.ticket());
    std::optional<Target> target;
    if (it != m_targets.end()) {
        // Copied out and erased before the job is posted, so the worker never touches the map.
        target = it->second;
        m_targets.erase(it); // a job prints once
    }
    m_worker.post([options = m_options, target, job = std::move(job), sent = std::move(sent)](std::stop_token stop) {
        bool printed = false;
        // A job without pages is not sent, but the clean-up below still runs for it.
        if (target && !job.pages().empty()) {
            if (const auto pdf = makePdf(job.pages(), target->layout))
                printed = target->portal ? sendViaPortal(options, *target, *pdf, stop)
                                         : sendViaGtk(options, *target, *pdf, stop);
        }
        // Needed on success and failure alike: the target has left m_targets, so the destructor
        // would no longer find this file.
        if (target && !target->gtkSettings.empty()) ::unlink(target->gtkSettings.c_str());
        if (options.verbose)
            std::cerr << "dulcora: print job of " << job.pages().size()
                      << " page(s): " << (printed ? "sent" : "not printed") << '\n';
        return Worker::Completion([sent, printed] {
            if (sent) sent(printed);
        });
    });
}

// The started and sent callbacks run from here, so the loop has to keep calling it.
void DesktopPrinter::poll() { m_worker.poll(); }

} // namespace dulcora
