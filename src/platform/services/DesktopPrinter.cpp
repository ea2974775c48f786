/*
 * Prints a job in two steps, each run on the worker thread with its result handed back through
 * poll(). start finds a destination and page layout through the desktop portal, or else through
 * lpstat and lpoptions, keeps them in m_targets under a new ticket and gives the caller a
 * PrintJob. send takes that target out again, makes a PDF of the job's pages and passes it to the
 * portal or to lp. Without calls to poll() no callback runs.
 */
#include "platform/services/DesktopPrinter.hpp"

#include "platform/services/ChildProcess.hpp"
#include "platform/services/Portal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace dulcora {

namespace {

// One inch is 25.4 mm or 72 points, so 210 mm becomes 595.276 points.
constexpr double pointsPerMm = 72.0 / 25.4;
constexpr PageSize a4{595.276, 841.89};
// Spooled straight to CUPS we cannot ask the printer for its unprintable edges; a quarter
// inch all round keeps the picture clear of them on common printers.
constexpr double cupsMargin = 18.0;

struct StartOutcome {
    std::optional<DesktopPrinter::Target> target;
    const char* way = "none";
};

// On A4 with a margin of 18 the area is 559.276 by 805.89 points, starting 18 from the left and
// top.
PdfLayout layoutWithMargin(PageSize paper, double margin)
{
    return {paper.width, paper.height, margin, margin, paper.width - 2 * margin, paper.height - 2 * margin};
}

// The paper as the portal's page setup describes it (millimetres), turned as it will print.
PdfLayout layoutFromPageSetup(GVariant* setup)
{
    double width = 0, height = 0, top = 0, bottom = 0, left = 0, right = 0;
    if (!lookupDouble(setup, "Width", width) || !lookupDouble(setup, "Height", height) || width <= 0 || height <= 0)
        return layoutWithMargin(a4, cupsMargin);
    (void)lookupDouble(setup, "MarginTop", top);
    (void)lookupDouble(setup, "MarginBottom", bottom);
    (void)lookupDouble(setup, "MarginLeft", left);
    (void)lookupDouble(setup, "MarginRight", right);
    const std::string orientation = lookupString(setup, "Orientation");
    // The sides swap, so the margins must move with them. In landscape, 210x297 with top 5, bottom
    // 10, left 3 and right 4 becomes 297x210 with top 3, left 10, bottom 4 and right 5, which
    // leaves an area of 282x203 mm.
    if (orientation == "landscape" || orientation == "reverse_landscape") {
        std::swap(width, height);
        const double oldTop = top;
        top = left;
        left = bottom;
        bottom = right;
        right = oldTop;
    }
    PdfLayout layout{width * pointsPerMm, height * pointsPerMm, left * pointsPerMm, top * pointsPerMm,
                     (width - left - right) * pointsPerMm, (height - top - bottom) * pointsPerMm};
    // Margins that leave no area, or a negative left or top one, are dropped in favour of the full
    // sheet, already turned.
    if (layout.areaWidth <= 0 || layout.areaHeight <= 0 || layout.areaLeft < 0 || layout.areaTop < 0)
        return layoutWithMargin({layout.paperWidth, layout.paperHeight}, 0);
    return layout;
}

// The arguments are parent window (empty for none), title, print settings, page setup and options.
// The two null builders stand for empty dictionaries, and g_variant_new consumes the options
// builder, so it needs no clearing.
GVariant* preparePrintParams(const std::string& token)
{
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    return g_variant_new("(ssa{sv}a{sv}a{sv})", "", "Dulcora", nullptr, nullptr, &options);
}

// The 0 for type h is an index into the descriptor list sent with the call, not a descriptor, so
// sendViaPortal must put the PDF first in that list. `printToken` is the one PreparePrint
// returned.
GVariant* printParams(const std::string& token, std::uint32_t printToken)
{
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "token", g_variant_new_uint32(printToken));
    return g_variant_new("(ssha{sv})", "", "Dulcora", 0, &options);
}

// Nothing when the portal is not there; a target or a cancelled dialog when it answered.
std::optional<StartOutcome> startViaPortal(const DesktopPrinter::Options& options, std::stop_token stop)
{
    auto session = PortalSession::connect(options.busAddress, stop);
    if (!session)
        return std::nullopt;
    const auto reply = session->request("org.freedesktop.portal.Print", "PreparePrint", preparePrintParams, stop);
    // Only a missing portal lets another way be tried: a dialog closed with Escape (response 2)
    // is a cancel, and must not end up on the default printer.
    if (reply.answer == PortalSession::Answer::Unavailable)
        return std::nullopt;
    // From here on the portal has answered, so each return carries a StartOutcome and start does
    // not try CUPS, even when the token is absent.
    StartOutcome started{std::nullopt, "portal"};
    if (reply.answer != PortalSession::Answer::Done)
        return started;
    DesktopPrinter::Target target;
    target.portal = true;
    if (!g_variant_lookup(reply.results.get(), "token", "u", &target.portalToken))
        return started;
    GVariant* setup = g_variant_lookup_value(reply.results.get(), "page-setup", G_VARIANT_TYPE_VARDICT);
    target.layout = layoutFromPageSetup(setup);
    if (setup)
        g_variant_unref(setup);
    started.target = target;
    return started;
}

ChildOptions plainLocale()
{
    ChildOptions options;
    options.captureOutput = true;
    options.environment = {"LC_ALL=C", "LANG=C"}; // the output is parsed, so no translations
    return options;
}

StartOutcome startViaCups(const DesktopPrinter::Options& options, std::stop_token stop)
{
    const ChildResult lpstat = runChild({options.lpstat, "-d"}, stop, plainLocale());
    const auto printer = lpstat.succeeded() ? DesktopPrinter::parseDefaultPrinter(lpstat.output) : std::nullopt;
    if (!printer)
        return {std::nullopt, "cups"};
    // If lpoptions fails the job still starts: the empty text makes parsePaper answer A4.
    const ChildResult lpoptions = runChild({options.lpoptions, "-d", *printer, "-l"}, stop, plainLocale());
    const PageSize paper = DesktopPrinter::parsePaper(lpoptions.succeeded() ? lpoptions.output : std::string());
    DesktopPrinter::Target target;
    target.printer = *printer;
    target.layout = layoutWithMargin(paper, cupsMargin);
    return {target, "cups"};
}

// An unnamed temporary file holding `bytes`, positioned at its start; -1 on failure.
int anonymousFile(const std::vector<std::uint8_t>& bytes, std::string* keepPath)
{
    const std::string pattern = (std::filesystem::temp_directory_path() / "dulcora-print-XXXXXX.pdf").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // 4 is the length of the ".pdf" suffix behind the X's, which mkostemps replaces in the buffer;
    // O_CLOEXEC keeps child processes from inheriting the descriptor.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`; zero or an error
    // gives up and removes the file.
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
    // With `keepPath` the file keeps its name and the caller must unlink it. Otherwise the name
    // goes now and the data lives until the last descriptor is closed.
    if (keepPath)
        *keepPath = name.data();
    else
        ::unlink(name.data());
    return fd;
}

bool sendViaPortal(const DesktopPrinter::Options& options, const DesktopPrinter::Target& target,
                   const std::vector<std::uint8_t>& pdf, std::stop_token stop)
{
    const int fd = anonymousFile(pdf, nullptr);
    if (fd < 0)
        return false;
    auto session = PortalSession::connect(options.busAddress, stop);
    if (!session) {
        ::close(fd);
        return false;
    }
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1); // takes the descriptor
    const auto reply = session->request(
        "org.freedesktop.portal.Print", "Print",
        [&](const std::string& token) { return printParams(token, target.portalToken); }, stop, fds);
    // The list closes the descriptor when its last reference goes, so there is no close(fd) here.
    g_object_unref(fds);
    return reply.answer == PortalSession::Answer::Done;
}

// lp opens the document by path, so this file keeps its name until runChild returns and is then
// unlinked whether or not lp succeeded.
bool sendViaCups(const DesktopPrinter::Options& options, const DesktopPrinter::Target& target,
                 const std::vector<std::uint8_t>& pdf, std::stop_token stop)
{
    std::string path;
    const int fd = anonymousFile(pdf, &path);
    if (fd < 0)
        return false;
    ::close(fd);
    ChildOptions child;
    child.environment = {"LC_ALL=C"};
    const ChildResult lp = runChild({options.lp, "-d", target.printer, "-t", "Dulcora", path}, stop, child);
    ::unlink(path.c_str());
    return lp.succeeded();
}

// The name becomes an argument of lp and lpoptions, where a leading '-' could be read as an
// option. Spaces, control characters, non-ASCII bytes, quotes, slashes and '#' are refused too:
// "Office_2" passes, "-x" does not.
bool saneDestination(std::string_view name)
{
    if (name.empty() || name.size() > 127 || name.front() == '-')
        return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7F || c == '/' || c == '#' || c == '\\' || c == '"' || c == '\'')
            return false;
    return true;
}

// The whole text must be one number above zero: "8.5" gives 8.5, while "297m", "0" and an empty
// text give nothing.
std::optional<double> parseNumber(std::string_view text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// Self-describing PWG media names end in "_<w>x<h>mm" or "_<w>x<h>in" (iso_a4_210x297mm).
std::optional<PageSize> pwgPaper(std::string_view name)
{
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos || name.size() < underscore + 4)
        return std::nullopt;
    // For iso_a4_210x297mm this is 210x297mm; without the unit it splits at the x into 210 and
    // 297, giving about 595.28 by 841.89 points.
    std::string_view dims = name.substr(underscore + 1);
    double unit = 0;
    if (dims.size() > 2 && dims.substr(dims.size() - 2) == "mm")
        unit = pointsPerMm;
    else if (dims.size() > 2 && dims.substr(dims.size() - 2) == "in")
        unit = 72.0;
    else
        return std::nullopt;
    dims.remove_suffix(2);
    const std::size_t x = dims.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = parseNumber(dims.substr(0, x));
    const auto h = parseNumber(dims.substr(x + 1));
    if (!w || !h)
        return std::nullopt;
    return PageSize{*w * unit, *h * unit};
}

std::optional<PageSize> namedPaper(std::string_view name)
{
    // The PWG form goes first because its sizes may hold a dot: cut at the dot, na_letter_8.5x11in
    // would lose its size.
    if (const auto pwg = pwgPaper(name))
        return pwg;
    name = name.substr(0, name.find('.')); // "A4.Borderless" prints on A4
    struct Named {
        const char* name;
        PageSize size;
    };
    static constexpr Named known[] = {{"A3", {841.89, 1190.551}}, {"A4", a4},
                                      {"A5", {419.528, 595.276}},  {"B5", {498.898, 708.661}},
                                      {"Letter", {612, 792}},      {"Legal", {612, 1008}},
                                      {"Executive", {522, 756}},   {"Tabloid", {792, 1224}}};
    for (const Named& paper : known)
        if (name == paper.name)
            return paper.size;
    return std::nullopt;
}

} // namespace

DesktopPrinter::DesktopPrinter() : DesktopPrinter(Options{}) {}

DesktopPrinter::DesktopPrinter(Options options) : m_options(std::move(options)) {}

// Takes the rest of the line after the marker and trims it: "system default destination: Office"
// gives "Office". The marker is English, which is why startViaCups runs lpstat with plainLocale.
std::optional<std::string> DesktopPrinter::parseDefaultPrinter(std::string_view output)
{
    static constexpr std::string_view marker = "system default destination:";
    const std::size_t at = output.find(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view name = output.substr(at + marker.size());
    name = name.substr(0, name.find('\n'));
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r'))
        name.remove_suffix(1);
    if (!saneDestination(name))
        return std::nullopt;
    return std::string(name);
}

PageSize DesktopPrinter::parsePaper(std::string_view output)
{
    std::istringstream lines{std::string(output)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("PageSize", 0) != 0 && line.rfind("media", 0) != 0)
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // A line such as "PageSize/Media Size: Letter *A4 A5" lists the choices after the colon,
        // with a star on the default. Letter is passed over, the star is taken off A4 and its size
        // is returned. A starred name that namedPaper does not know is skipped and the search goes
        // on.
        std::istringstream choices(line.substr(colon + 1));
        std::string choice;
        while (choices >> choice)
            if (choice.size() > 1 && choice[0] == '*')
                if (const auto paper = namedPaper(std::string_view(choice).substr(1)))
                    return *paper;
    }
    return a4;
}

void DesktopPrinter::start(Started started)
{
    const std::uint64_t ticket = m_nextTicket++;
    m_worker.post([this, options = m_options, ticket, started = std::move(started)](std::stop_token stop) {
        // Empty when the portal is off or absent; any answer from it, a cancel included, is final.
        std::optional<StartOutcome> viaPortal = options.usePortal ? startViaPortal(options, stop) : std::nullopt;
        const StartOutcome outcome = viaPortal ? *viaPortal : startViaCups(options, stop);
        if (options.verbose)
            std::cerr << "dulcora: print dialog via " << outcome.way << ": " << (outcome.target ? "started" : "not started")
                      << '\n';
        // Runs on the loop's thread; `this` outlives it, as the worker is our member.
        return Worker::Completion([this, ticket, target = outcome.target, started] {
            std::optional<PrintJob> job;
            if (target) {
                m_targets.emplace(ticket, *target);
                // The job is given the printable area inside the margins, not the sheet.
                job.emplace(ticket, PageSize{target->layout.areaWidth, target->layout.areaHeight});
            }
            if (started)
                started(std::move(job));
        });
    });
}

void DesktopPrinter::send(PrintJob job, Sent sent)
{
    // Looked up before the job moves into the task, and here because m_targets belongs to the
    // loop's thread. An unknown ticket or a second send finds nothing, and `sent` then gets false
    // through poll() like other failures.
    const auto it = m_targets.find(job.ticket());
    std::optional<Target> target;
    if (it != m_targets.end()) {
        target = it->second;
        m_targets.erase(it); // a job prints once
    }
    m_worker.post([options = m_options, target, job = std::move(job), sent = std::move(sent)](std::stop_token stop) {
        bool printed = false;
        if (target && !job.pages().empty()) {
            if (const auto pdf = makePdf(job.pages(), target->layout))
                printed = target->portal ? sendViaPortal(options, *target, *pdf, stop)
                                         : sendViaCups(options, *target, *pdf, stop);
        }
        if (options.verbose)
            std::cerr << "dulcora: print job of " << job.pages().size() << " page(s): "
                      << (printed ? "sent" : "not printed") << '\n';
        return Worker::Completion([sent, printed] {
            if (sent)
                sent(printed);
        });
    });
}

void DesktopPrinter::poll()
{
    m_worker.poll();
}

} // namespace dulcora
